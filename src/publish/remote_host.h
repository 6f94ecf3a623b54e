// One connection to the host of a destination, through libcurl (SFTP over libssh2, FTP with or
// without TLS): list a folder, send a file under a temporary name and rename it into place,
// remove a file. The connection is kept between requests and made again after it was lost.
// Not thread-safe: one thread uses one RemoteHost.
#pragma once

#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/prompt.h"
#include "publish/destination.h"
#include "publish/remote_failure.h"
#include "publish/remote_listing.h"

namespace album {

// How long a host may carry nothing, either way, during a request (a login, a listing, a file,
// a rename, the goodbye) before the connection is given up: the connect limit, libcurl's
// low-speed limit and the SilenceWatch alike. With the one retry the publisher grants after
// silence, a host that falls silent ends a publish well within a minute.
constexpr int kHostSilenceMs = 20000;

struct Credentials {
  QString identityFile;  // an SSH private key file; empty for none
  QString password;      // the password, or the key file's passphrase; held in memory only
};

struct HostTrustFiles {
  QString knownHosts;           // OpenSSH's known_hosts; defaultKnownHostsPath() when empty
  QString trustedCertificates;  // certificates accepted by their fingerprint, per host and port
};

class RemoteHost {
 public:
  // prompt asks the user about a host key or certificate that is not known yet; cancel is
  // watched during every request.
  RemoteHost(Destination destination, Credentials credentials, HostTrustFiles trust,
             Prompt& prompt, const std::atomic<bool>& cancel);
  ~RemoteHost();
  RemoteHost(const RemoteHost&) = delete;
  RemoteHost& operator=(const RemoteHost&) = delete;

  struct Listing {
    RemoteResult result;
    bool exists = false;  // false (and result ok) when the folder is not there
    QHash<QString, RemoteEntry> entries;
  };
  // A folder below the destination's folder ("" for the folder itself, "images" …).
  Listing list(const QString& relativeFolder);

  // Sends a local file to relative (below the destination's folder), creating missing folders:
  // to a temporary name beside it first, renamed over relative once every byte arrived, so that
  // nobody ever sees a part of it there. The temporary name is new and unguessable each time, so
  // nothing planted on the host (a link out of the folder) can stand there to be written through;
  // the rename replaces whatever stands at relative itself, a link included, never its target. sent is told the bytes of this file sent so far.
  // occupied: the host listed something at relative. An SFTP host's rename replaces no file, so
  // the old one is removed first; at a free place the rename is tried alone, which spares a
  // round trip per file, and the removal follows only if the rename is refused all the same.
  // sha256, when given, gets the hex SHA-256 of the bytes that went (set once they arrived).
  RemoteResult upload(const QString& localPath, const QString& relative,
                      const std::function<void(qint64 sent)>& sent = {}, bool occupied = true,
                      QByteArray* sha256 = nullptr);
  // Removes the file at relative; a link there goes itself, never what it leads to.
  RemoteResult remove(const QString& relative);
  // The bytes the host has free for us in a folder below the destination's, as an SFTP host
  // tells; -1 when it cannot tell (FTP, a server without the statvfs extension).
  qint64 freeSpace(const QString& relativeFolder);

  // Another connection to the same host, with the same credentials, trust, prompt, cancel and
  // silence limit.
  std::unique_ptr<RemoteHost> sibling() const;
  // kHostSilenceMs unless set (a test's stopped host need not take twenty seconds).
  void setSilenceLimit(int ms);
  // Drops the connection without a goodbye: the host is known to be gone or silent.
  void abandon();

  // A temporary name for a file to travel under, beside the place it goes to:
  // ".NAME.<16 hex digits>.fernpart", new at each call.
  static QString temporaryName(const QString& relative);
  // The name of the file that a name listed in a folder is a temporary part of (NAME of
  // ".NAME.<tag>.fernpart", or of ".NAME.fernpart" as earlier versions named parts); empty when
  // it is none.
  static QString partOf(const QString& listedName);
  // Whether relative names a place below the destination's folder: no empty, "." or ".."
  // part, not absolute, no control characters (a line break would end a command to the host).
  static bool staysInside(const QString& relative);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace album
