// A remote folder's listing as hosts send it: one "ls -l" line a name, the way OpenSSH's SFTP
// server and the FTP servers of web hosts answer ("-rw-r--r-- 1 user group 1234 Dec 14 13:00
// name"). Only what the publisher compares is kept: the kind, the size and the time text.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace album {

struct RemoteEntry {
  enum class Kind { File, Folder, Other };
  Kind kind = Kind::Other;
  qint64 size = -1;
  // The time as the host writes it ("Dec 14 13:00" or "Dec 14 2025"): compared as text only,
  // since hosts differ in time zone and precision.
  QString time;
  // The same kind, size and time. A host writes the year instead of the clock time for a file
  // older than half a year or newer than its own clock; a file's time taken from a fine clock
  // can be a few milliseconds past the host's coarse one, so a file listed right after it
  // arrived may show its year and later its clock time. The two forms of the same day are the
  // same time.
  bool operator==(const RemoteEntry& other) const;
};

// True when the two time texts name the same time, one of them perhaps by its year alone.
bool sameListedTime(const QString& a, const QString& b);

// Names (UTF-8) to entries; "." and ".." and lines that are no entry ("total 12") are left out.
// A name may hold blanks; a symbolic link's " -> target" is cut off.
QHash<QString, RemoteEntry> parseRemoteListing(const QByteArray& listing);

}  // namespace album
