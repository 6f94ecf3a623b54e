// Why something failed on the host, as the publisher tells the user: a kind it acts on
// (retrying a lost connection, stopping at a refused login) and a Japanese text.
#pragma once

#include <QString>

#include "platform/status.h"

namespace album {

struct RemoteResult {
  enum class Failure {
    None,
    LoginFailed,      // wrong user, password or key
    HostKeyChanged,   // the host's key differs from the one known: maybe not the host at all
    HostNotTrusted,   // an unknown key or certificate the user did not accept
    PermissionDenied,
    DiskFull,
    ConnectionLost,   // worth a retry after a pause
    HostSilent,       // the host stopped answering (kHostSilenceMs): worth one retry, no more
    NotFound,
    Cancelled,
    Other
  };
  Failure failure = Failure::None;
  QString message;  // Japanese, for the user; empty on success

  bool ok() const { return failure == Failure::None; }
  bool retryable() const {
    return failure == Failure::ConnectionLost || failure == Failure::HostSilent;
  }
  // Failures after which no other file can go either.
  bool stopsEverything() const {
    return failure == Failure::LoginFailed || failure == Failure::HostKeyChanged ||
           failure == Failure::HostNotTrusted || failure == Failure::Cancelled ||
           failure == Failure::ConnectionLost || failure == Failure::HostSilent ||
           failure == Failure::DiskFull;
  }
  // The kind of a file's failure that this failure on the host stands for: the host's own
  // refusals as the local ones, everything about reaching and trusting it as Network.
  StatusKind kind() const {
    switch (failure) {
      case Failure::None:
        return StatusKind::Ok;
      case Failure::PermissionDenied:
        return StatusKind::Permission;
      case Failure::DiskFull:
        return StatusKind::NoSpace;
      case Failure::NotFound:
        return StatusKind::NotFound;
      case Failure::Cancelled:
        return StatusKind::Cancelled;
      default:
        return StatusKind::Network;
    }
  }
  static RemoteResult Ok() { return {}; }
  static RemoteResult Error(Failure failure, QString message) {
    return RemoteResult{failure, std::move(message)};
  }
};

}  // namespace album
