/*
 * Keeps the pins in one JSON file, as an object that maps "host:port" to the pin's text. Lookup
 * and store each read the whole file afresh and share no state in memory, so a pin stored by one
 * call is found by a later one given the same file, host and port.
 */
#include "publish/trusted_certificates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/text_file.h"

namespace album {

namespace {

// The host is used as spelled, so "Host" and "host" are two keys.
QString keyOf(const QString& host, int port) { return host + u':' + QString::number(port); }

QJsonObject readAll(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

}  // namespace

QString defaultTrustedCertificatesPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/fernlightpage/publish/trusted-certificates.json");
}

QByteArray trustedCertificatePin(const QString& file, const QString& host, int port) {
  return readAll(file).value(keyOf(host, port)).toString().toLatin1();
}

Status rememberCertificatePin(const QString& file, const QString& host, int port,
                              const QByteArray& pin) {
  // The file is rewritten whole, so the other hosts' pins are read in first; a key already there
  // gets the new pin.
  QJsonObject all = readAll(file);
  all.insert(keyOf(host, port), QString::fromLatin1(pin));
  if (!QDir().mkpath(QFileInfo(file).absolutePath()))
    return Status::Error(StatusKind::Other, file, QStringLiteral("フォルダを作成できません"));
  return writeFileAtomic(file, QJsonDocument(all).toJson());
}

}  // namespace album
