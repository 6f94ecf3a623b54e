#include "publish/destination.h"

#include <QUrl>

namespace album {

namespace {

const char* schemeOf(Destination::Protocol protocol) {
  switch (protocol) {
    case Destination::Protocol::Sftp: return "sftp";
    case Destination::Protocol::Ftps: return "ftps";
    case Destination::Protocol::Ftp: return "ftp";
  }
  return "sftp";
}

QByteArray encodePath(const QString& path) {
  QByteArray out;
  const QStringList parts = path.split(u'/');
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += QUrl::toPercentEncoding(parts[i], "~");
  }
  return out;
}

}  // namespace

QString originalsSentWord(OriginalsSent how) {
  switch (how) {
    case OriginalsSent::Cleaned: return QStringLiteral("clean");
    case OriginalsSent::AsTaken: return QStringLiteral("as-taken");
    case OriginalsSent::None: return QStringLiteral("none");
  }
  return QStringLiteral("clean");
}

std::optional<OriginalsSent> originalsSentOfWord(QStringView word) {
  for (OriginalsSent how : {OriginalsSent::Cleaned, OriginalsSent::AsTaken, OriginalsSent::None})
    if (word == originalsSentWord(how)) return how;
  return std::nullopt;
}

std::optional<Destination> Destination::parse(const QString& address, QString* error) {
  const auto fail = [error](const QString& text) -> std::optional<Destination> {
    if (error) *error = text;
    return std::nullopt;
  };
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return fail(QStringLiteral("公開先のアドレスが正しくありません: %1").arg(address));
  Destination d;
  const QString scheme = url.scheme().toLower();
  if (scheme == u"sftp")
    d.protocol = Protocol::Sftp;
  else if (scheme == u"ftps")
    d.protocol = Protocol::Ftps;
  else if (scheme == u"ftp")
    d.protocol = Protocol::Ftp;
  else
    return fail(QStringLiteral("公開先は sftp://、ftps:// または ftp:// で指定してください: %1")
                    .arg(address));
  if (!url.password().isEmpty())
    return fail(QStringLiteral("パスワードはアドレスに含めないでください"));
  if (url.hasQuery() || url.hasFragment())
    return fail(QStringLiteral("公開先のアドレスが正しくありません: %1").arg(address));
  d.host = url.host();
  d.port = url.port(0);
  d.user = url.userName();
  if (d.user.isEmpty()) return fail(QStringLiteral("公開先のユーザー名がありません: %1").arg(address));
  QString folder = url.path(QUrl::FullyDecoded);
  // "" and "/" both name where the address starts from; "//" is FTP's root.
  while (folder.size() > 2 && folder.endsWith(u'/')) folder.chop(1);
  if (folder == u"/") folder.clear();
  if (folder.contains(u'\n') || folder.contains(u'\r') || folder.split(u'/').contains(u".."))
    return fail(QStringLiteral("公開先のフォルダ名が正しくありません: %1").arg(folder));
  d.folder = folder;
  return d;
}

int Destination::effectivePort() const {
  if (port > 0) return port;
  return protocol == Protocol::Sftp ? 22 : 21;
}

QString Destination::address() const {
  QUrl url;
  url.setScheme(QString::fromLatin1(schemeOf(protocol)));
  url.setUserName(user);
  url.setHost(host);
  if (port > 0) url.setPort(port);
  url.setPath(folder.isEmpty() ? QStringLiteral("/") : folder);
  // Blanks stay encoded, so that parse() reads the address back.
  return url.toString(QUrl::EncodeSpaces);
}

QString Destination::remotePath(const QString& relative) const {
  // SFTP commands take a path from the root, or "~/…" from the home folder; FTP commands run in
  // the folder of the file they follow, so they name it by its own name.
  // ("/~/…" stays: the library reads it as the home folder in commands too).
  const QString& base = folder;
  if (protocol != Protocol::Sftp) return relative.section(u'/', -1);
  if (relative.isEmpty()) return base;
  return base.endsWith(u'/') ? base + relative : base + u'/' + relative;
}

QByteArray Destination::urlOf(const QString& relative) const {
  // FTP over TLS is FTP whose connection turns to TLS at once ("AUTH TLS", the form web hosts
  // offer on port 21); the library's own "ftps" is TLS from the first byte, on port 990.
  QByteArray url = protocol == Protocol::Sftp ? "sftp://" : "ftp://";
  url += host.contains(u':') ? '[' + host.toUtf8() + ']' : QUrl::toAce(host);
  url += ':' + QByteArray::number(effectivePort());
  // The address's path: over SFTP from the root; over FTP from the login folder, where one more
  // leading "/" ("%2F" in the address) starts from the root.
  QString path = folder;
  if (path.startsWith(u'/')) path = path.mid(1);
  QByteArray encoded("/");
  if (protocol != Protocol::Sftp && path.startsWith(u'/')) {
    encoded += "%2F";
    path = path.mid(1);
  }
  encoded += encodePath(path);
  if (!path.isEmpty()) encoded += '/';
  return url + encoded + encodePath(relative);
}

}  // namespace album
