/*
 * Turns a host key into the texts OpenSSH uses and adds it to a known_hosts file. The addition
 * reads the existing file, puts the new line at its end and writes everything back in one step.
 */
#include "publish/known_hosts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text_file.h"

namespace album {

QString sshFingerprint(const QByteArray& keyBlob) {
  return QStringLiteral("SHA256:") +
         QString::fromLatin1(QCryptographicHash::hash(keyBlob, QCryptographicHash::Sha256)
                                 .toBase64(QByteArray::OmitTrailingEquals));
}

QString knownHostsName(const QString& host, int port) {
  if (port == 22) return host;
  return QStringLiteral("[%1]:%2").arg(host).arg(port);
}

Status addKnownHost(const QString& knownHostsPath, const QString& host, int port,
                    const QString& keyType, const QByteArray& keyBlob) {
  const QString folder = QFileInfo(knownHostsPath).absolutePath();
  if (!QDir().mkpath(folder))
    return Status::Error(StatusKind::Other, folder, QStringLiteral("フォルダを作成できません"));
  QByteArray text;
  QFile file(knownHostsPath);
  if (file.exists()) {
    // An existing file that cannot be read ends the call here: going on with empty text would
    // replace every line in it with the new one.
    if (!file.open(QIODevice::ReadOnly))
      return Status::Error(StatusKind::Other, knownHostsPath, QStringLiteral("読み込めません"));
    text = file.readAll();
    // Without this newline an unterminated last line would run together with the new entry.
    if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  }
  text += knownHostsName(host, port).toUtf8() + ' ' + keyType.toLatin1() + ' ' +
          keyBlob.toBase64() + '\n';
  return writeFileAtomic(knownHostsPath, text);
}

QString defaultKnownHostsPath() { return QDir::homePath() + QStringLiteral("/.ssh/known_hosts"); }

}  // namespace album
