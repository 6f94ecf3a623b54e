// The result of an operation at the album's edge: success, or the path it failed on, what kind
// of failure it was and why. Errors are values here, never exceptions, so that the window and the
// command line can tell the user what went wrong; code that acts on a failure branches on its
// kind, never on the text meant for the user.
#pragma once

#include <QString>

namespace album {

enum class StatusKind {
  Ok,          // no failure
  NotFound,    // the file or folder is not there (ENOENT, ENOTDIR)
  Permission,  // refused by the system or by a file's protection (EACCES, EPERM, EROFS)
  NoSpace,     // the disk or the quota is full (ENOSPC, EDQUOT)
  Exists,      // the name is taken and nothing may replace it (EEXIST)
  BadData,     // the content cannot be read as what it should be (a broken picture or page)
  TooLarge,    // the picture needs more memory than the decode budget allows
  Cancelled,   // the user, or a caller on the user's behalf, stopped it
  Busy,        // another run holds the file and did not let go in time
  Network,     // the web host: unreachable, refused the login, the host key or a transfer
  Other,       // any other fault of the system (EIO, a name too long …)
};

struct Status {
  bool ok = true;
  QString path;    // the file or folder the failure concerns; empty on success
  QString reason;  // a short text for the user, in Japanese where the user sees it
  StatusKind kind = StatusKind::Ok;

  static Status Ok() { return {}; }
  static Status Error(StatusKind kind, QString path, QString reason) {
    return Status{false, std::move(path), std::move(reason), kind};
  }
  // "path: reason", the form in which failures are listed to the user.
  QString message() const { return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason; }
};

// The kind of failure a system call's errno stands for.
StatusKind kindOfErrno(int err);

// For logs and test messages: "NotFound", "Permission" …
const char* kindName(StatusKind kind);

}  // namespace album
