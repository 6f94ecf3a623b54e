/*
 * Fetches the certificate an FTP host presents when its connection turns to TLS, and words what is
 * doubtful about it. probeCertificate lets curl make the handshake, hands the PEM text to Qt and
 * fills a ProbedCertificate, or only its error. certificateWarnings works on the dates and names
 * of such a record, with certificateNamesHost deciding whether the names cover the host. The
 * functions share no state.
 */
#include "publish/certificate_probe.h"

#include <curl/curl.h>

#include <QCryptographicHash>
#include <QHostAddress>
#include <QUrl>
#include <QSslCertificate>
#include <QSslKey>

#include "publish/transfer_reasons.h"

namespace album {

bool certificateNamesHost(const QStringList& names, const QString& host) {
  const QString wanted = host.toLower();
  const bool address = !QHostAddress(host).isNull();
  for (const QString& name : names) {
    const QString n = name.toLower();
    if (n == wanted) return true;
    if (!address && n.startsWith(QStringLiteral("*.")) && wanted.count(u'.') == n.count(u'.') &&
        wanted.endsWith(n.mid(1)) && wanted.indexOf(u'.') == wanted.size() - n.size() + 1)
      return true;
  }
  return false;
}

QString certificateWarnings(const ProbedCertificate& c, const QString& host,
                            const QDateTime& now) {
  const auto day = [](const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("yyyy年M月d日 HH:mm UTC"));
  };
  QStringList lines;
  // A date that could not be read gives no warning, and one exactly equal to now counts as neither
  // expired nor early.
  if (c.notAfter.isValid() && c.notAfter < now)
    lines << QStringLiteral("この証明書は有効期限が切れています（有効期限: %1）。").arg(day(c.notAfter));
  if (c.notBefore.isValid() && c.notBefore > now)
    lines << QStringLiteral("この証明書はまだ有効になっていません（有効期間の始まり: %1）。")
                 .arg(day(c.notBefore));
  // A certificate without any names matches no host, so this line appears and shows the subject
  // instead.
  if (!certificateNamesHost(c.names, host))
    lines << QStringLiteral("この証明書の発行先（%1）は接続先の %2 と違います。")
                 .arg(c.names.isEmpty() ? c.subject : c.names.join(QStringLiteral("、")), host);
  return lines.join(u'\r');
}

ProbedCertificate probeCertificate(const QString& host, int port) {
  ProbedCertificate probed;
  CURL* curl = curl_easy_init();
  // Plain "ftp" together with CURLUSESSL_ALL: the connection starts unencrypted and must then turn
  // to TLS, and a host that refuses is an error, not a fallback to clear text.
  const QByteArray url = "ftp://" + QUrl::toAce(host) + ':' + QByteArray::number(port) + '/';
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  // With these checks on, the handshake would fail for a self-signed certificate, the very kind to
  // be shown.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  // Without this, curl collects no certificate details for CURLINFO_CERTINFO below.
  curl_easy_setopt(curl, CURLOPT_CERTINFO, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  // Only the handshake matters: stop there, before any user name or password is sent.
  curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
  const CURLcode code = curl_easy_perform(curl);
  curl_certinfo* info = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CERTINFO, &info);
  QByteArray pem;
  // The list belongs to the curl handle, so the PEM text is copied out before the cleanup. Entry 0
  // is the host's own certificate; its fields read "name:value", and mid(5) cuts off "Cert:".
  if (info && info->num_of_certs > 0) {
    for (curl_slist* field = info->certinfo[0]; field; field = field->next) {
      const QByteArray text(field->data);
      if (text.startsWith("Cert:")) pem = text.mid(5);
    }
  }
  curl_easy_cleanup(curl);
  const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
  // The certificate decides, not the return code: if one arrived, a later failure of the
  // connection does not matter.
  if (certificates.isEmpty()) {
    probed.error = withDetail(transferReason(code), QString::fromUtf8(curl_easy_strerror(code)));
    return probed;
  }
  const QSslCertificate& certificate = certificates.first();
  probed.subject = certificate.subjectDisplayName();
  probed.notBefore = certificate.effectiveDate().toUTC();
  probed.notAfter = certificate.expiryDate().toUTC();
  const auto alternatives = certificate.subjectAlternativeNames();
  for (auto it = alternatives.constBegin(); it != alternatives.constEnd(); ++it)
    if (it.key() == QSsl::DnsEntry || it.key() == QSsl::IpAddressEntry) probed.names << it.value();
  if (probed.names.isEmpty())
    probed.names = certificate.subjectInfo(QSslCertificate::CommonName);
  probed.fingerprint =
      QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
  // The pin covers the key alone, so a certificate renewed with the same key keeps its pin
  // although its fingerprint changes.
  const QByteArray key = certificate.publicKey().toDer();
  if (!key.isEmpty())
    probed.pin = "sha256//" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
  return probed;
}

}  // namespace album
