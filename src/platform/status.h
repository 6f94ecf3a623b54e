// The result of an operation at the album's edge: success, or the path it failed on and why.
// Errors are values here, never exceptions, so that the window and the command line can tell
// the user what went wrong.
#pragma once

#include <QString>

namespace album {

struct Status {
  bool ok = true;
  QString path;    // the file or folder the failure concerns; empty on success
  QString reason;  // a short text for the user, in Japanese where the user sees it

  static Status Ok() { return {}; }
  static Status Error(QString path, QString reason) {
    return Status{false, std::move(path), std::move(reason)};
  }
  // "path: reason", the form in which failures are listed to the user.
  QString message() const { return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason; }
};

}  // namespace album
