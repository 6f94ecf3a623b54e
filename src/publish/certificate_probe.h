// The certificate of an FTP-over-TLS host that the system's authorities do not vouch for (a
// small host's self-signed one): fetched without sending a password, shown to the user by its
// fingerprint, and, once accepted, kept as the pin of its public key (trusted_certificates.h).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace album {

struct ProbedCertificate {
  QString subject;      // the name it was issued to
  QString fingerprint;  // SHA-256 of the certificate, "AB:CD:…"
  QByteArray pin;       // "sha256//" + base64 SHA-256 of its public key; empty when none came
  QDateTime notBefore;  // the time it is valid from and until, UTC
  QDateTime notAfter;
  QStringList names;    // the host names and addresses it is made out to (its alternative
                        // names, or its common name when it has none)
  QString error;        // why nothing came
};

// Whether a certificate made out to names is one for host: the same name (letters in either
// case), or "*.example.jp" for one label before example.jp; an address only as itself.
bool certificateNamesHost(const QStringList& names, const QString& host);

// What the user is to know about a certificate before trusting it for host, beyond its being
// vouched for by no authority: that it expired or is not valid yet (with the date), that it is
// made out to another name. One sentence a line ("\r"), empty when there is nothing to say.
QString certificateWarnings(const ProbedCertificate& certificate, const QString& host,
                            const QDateTime& now);

// Connects to host:port, turns the connection to TLS without checking the certificate, and
// returns the first certificate the host presented. Nothing but the TLS handshake is sent.
ProbedCertificate probeCertificate(const QString& host, int port);

}  // namespace album
