// The certificate of an FTP-over-TLS host that the system's authorities do not vouch for (a
// small host's self-signed one): fetched without sending a password, shown to the user by its
// fingerprint, and, once accepted, kept as the pin of its public key (trusted_certificates.h).
#pragma once

#include <QByteArray>
#include <QString>

namespace album {

struct ProbedCertificate {
  QString subject;      // the name it was issued to
  QString fingerprint;  // SHA-256 of the certificate, "AB:CD:…"
  QByteArray pin;       // "sha256//" + base64 SHA-256 of its public key; empty when none came
  QString error;        // why nothing came
};

// Connects to host:port, turns the connection to TLS without checking the certificate, and
// returns the first certificate the host presented. Nothing but the TLS handshake is sent.
ProbedCertificate probeCertificate(const QString& host, int port);

}  // namespace album
