/*
 * Turns a system call's errno into the failure kind that callers branch on, and a kind into a
 * fixed name for logs.
 */
#include "platform/status.h"

#include <cerrno>

namespace album {

// Pass an errno saved right after the failing call, since a cleanup such as close() may overwrite
// it.
StatusKind kindOfErrno(int err) {
  switch (err) {
    case 0:
      return StatusKind::Ok;
    case ENOENT:
    case ENOTDIR:
      return StatusKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return StatusKind::Permission;
    case ENOSPC:
    case EDQUOT:
      return StatusKind::NoSpace;
    case EEXIST:
    // POSIX lets rename() and rmdir() report a non-empty folder with either code.
    case ENOTEMPTY:
      return StatusKind::Exists;
    case ECANCELED:
      return StatusKind::Cancelled;
    case ECONNREFUSED:
    case ECONNRESET:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT:
      return StatusKind::Network;
    default:
      // EIO, for one, ends here; BadData, TooLarge and Busy are never derived from an errno.
      return StatusKind::Other;
  }
}

const char* kindName(StatusKind kind) {
  switch (kind) {
    case StatusKind::Ok:
      return "Ok";
    case StatusKind::NotFound:
      return "NotFound";
    case StatusKind::Permission:
      return "Permission";
    case StatusKind::NoSpace:
      return "NoSpace";
    case StatusKind::Exists:
      return "Exists";
    case StatusKind::BadData:
      return "BadData";
    case StatusKind::TooLarge:
      return "TooLarge";
    case StatusKind::Cancelled:
      return "Cancelled";
    case StatusKind::Busy:
      return "Busy";
    case StatusKind::Network:
      return "Network";
    case StatusKind::Other:
      return "Other";
  }
  // Reached only by a value outside the enum; without a default, compilers can warn of an
  // unhandled kind.
  return "?";
}

}  // namespace album
