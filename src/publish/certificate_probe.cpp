/*
 * Runs a libcurl FTP connection just far enough to collect the server's certificates, then takes
 * the first one apart with Qt. The PEM text is copied out before the handle is cleaned up, because
 * curl's list goes with the handle. Whether a certificate could be parsed decides the outcome;
 * curl's result code serves only for the error text.
 */
#include "publish/certificate_probe.h"

#include <curl/curl.h>

#include <QCryptographicHash>
#include <QUrl>
#include <QSslCertificate>
#include <QSslKey>

namespace album {

ProbedCertificate probeCertificate(const QString& host, int port) {
  ProbedCertificate probed;
  CURL* curl = curl_easy_init();
  const QByteArray url = "ftp://" + QUrl::toAce(host) + ':' + QByteArray::number(port) + '/';
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  // Without this curl keeps no certificate details, and the loop below would find nothing.
  curl_easy_setopt(curl, CURLOPT_CERTINFO, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  // Only the handshake matters: stop there, before any user name or password is sent.
  curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
  const CURLcode code = curl_easy_perform(curl);
  curl_certinfo* info = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CERTINFO, &info);
  QByteArray pem;
  if (info && info->num_of_certs > 0) {
    for (curl_slist* field = info->certinfo[0]; field; field = field->next) {
      const QByteArray text(field->data);
      // Fields read "name:value"; skipping the 5 characters of "Cert:" leaves the PEM block.
      if (text.startsWith("Cert:")) pem = text.mid(5);
    }
  }
  curl_easy_cleanup(curl);
  const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
  if (certificates.isEmpty()) {
    probed.error = QString::fromUtf8(curl_easy_strerror(code));
    return probed;
  }
  const QSslCertificate& certificate = certificates.first();
  probed.subject = certificate.subjectDisplayName();
  probed.fingerprint =
      QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
  // The pin covers the key alone, so a certificate renewed with the same key still matches it,
  // though its fingerprint changes.
  const QByteArray key = certificate.publicKey().toDer();
  if (!key.isEmpty())
    probed.pin = "sha256//" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
  return probed;
}

}  // namespace album
