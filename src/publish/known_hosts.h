// The SSH host keys the user trusts, in OpenSSH's own file (~/.ssh/known_hosts, or the file a
// test names), so that a key accepted here is known to ssh and the other way round.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/status.h"

namespace album {

// The key as OpenSSH shows it: "SHA256:" and the unpadded base64 of the SHA-256 of the key blob.
QString sshFingerprint(const QByteArray& keyBlob);

// The name a host stands under in known_hosts: "host", or "[host]:port" off port 22.
QString knownHostsName(const QString& host, int port);

// Appends "name type base64-blob" to the file (created with its folder when missing), replacing
// the file atomically; lines already there stay as they are.
Status addKnownHost(const QString& knownHostsPath, const QString& host, int port,
                    const QString& keyType, const QByteArray& keyBlob);

// ~/.ssh/known_hosts of the user running the program.
QString defaultKnownHostsPath();

}  // namespace album
