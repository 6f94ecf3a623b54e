// What tells one state of a file from another without reading it: its size, its times and its
// inode. A file written anew (in place or by replacement) changes one of them, so facts read
// from a file, or a file written earlier, still hold while its identity is the same.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace album {

struct FileIdentity {
  qint64 size = 0;
  qint64 modifiedNs = 0;  // the last change of its bytes
  qint64 changedNs = 0;   // the last change of its bytes or its inode (a rename, a new link)
  quint64 inode = 0;
  quint64 device = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at path, links followed; none for a missing file or
// anything that is no regular file. One system call.
std::optional<FileIdentity> fileIdentity(const QString& path);

}  // namespace album
