// TLS certificates the user accepted by their fingerprint (a self-signed one of a small host),
// per host and port, kept as the pin libcurl checks during the handshake: "sha256//" and the
// base64 SHA-256 of the certificate's public key. Nothing is sent to a host before its pin
// matched, the password included.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/status.h"

namespace album {

QString defaultTrustedCertificatesPath();
// The pin remembered for host:port, empty when none.
QByteArray trustedCertificatePin(const QString& file, const QString& host, int port);
Status rememberCertificatePin(const QString& file, const QString& host, int port,
                              const QByteArray& pin);

}  // namespace album
