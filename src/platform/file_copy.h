// Copying a file to a name that is free, and telling whether two files hold the same bytes: how
// pictures come into an album. A copy never takes the place of a file that is there.
#pragma once

#include <QIODevice>
#include <QString>
#include <atomic>
#include <functional>

#include "platform/status.h"

namespace album {

struct CopyResult {
  enum Outcome {
    Copied,     // target now holds the source's bytes and times
    Taken,      // something stands at target (it was left alone); nothing was written
    Cancelled,  // cancel was set before the copy was whole; nothing was written
    Failed,     // error says what and why; nothing was written
  };
  Outcome outcome = Copied;
  Status error;
};

// What a file's content must be to be copied: empty when it may, otherwise the reason. Given the
// content open for reading at its start.
using ContentCheck = std::function<QString(QIODevice& content)>;

// How many times a copy is made before a source that keeps changing under it is given up.
inline constexpr int kCopyAttempts = 3;

// Copies the plain file source (a link is followed: its target's bytes are copied) to target,
// which must not exist: a temporary file beside target, written whole, given the source's access
// and modification times, then linked to target's name in one step that fails if the name is
// taken meanwhile. Whatever happens short of Copied, no temporary file and no part of a file is
// left behind. cancel is read between chunks, so a big file stops at once. The new file's
// permissions are what the umask allows.
//
// The copy is one version of the source, never a mix: the source is read again after the copy
// and must give what the copy got (a hash of both); one rewritten meanwhile is copied again, up
// to kCopyAttempts times, and then Failed. With check, the source is looked at before anything
// is written and the copy before it gets its name; content it refuses is Failed with its reason.
CopyResult copyToFreeName(const QString& source, const QString& target,
                          const std::atomic<bool>& cancel, const ContentCheck& check = {});

enum class Comparison { Same, Different, Unreadable };

// Whether the plain files a and b hold the same bytes: sizes first, then the bytes chunk by
// chunk, stopping at the first difference. Unreadable (with *error, when given, naming the file
// and why) when either cannot be read or is no plain file. The same file by two paths is Same.
Comparison compareFiles(const QString& a, const QString& b, Status* error = nullptr);

}  // namespace album
