#include "preview/http_connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTcpSocket>

#include "preview/allowed_folders.h"

namespace {

constexpr qsizetype kMaxHeaderBytes = 16 * 1024;
constexpr qint64 kChunkBytes = 256 * 1024;

QByteArray reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    default:
      return "Error";
  }
}

// An HTML page goes without a charset: its own meta charset or byte order mark decides, as
// when the file is opened directly (the album's pages are code page 932 or UTF-8).
QByteArray contentType(const QString& path) {
  static const QHash<QString, QByteArray> types{
      {"html", "text/html"},     {"htm", "text/html"},         {"css", "text/css"},
      {"js", "text/javascript"}, {"json", "application/json"}, {"txt", "text/plain"},
      {"jpg", "image/jpeg"},     {"jpeg", "image/jpeg"},       {"png", "image/png"},
      {"gif", "image/gif"},      {"webp", "image/webp"},       {"bmp", "image/bmp"},
      {"svg", "image/svg+xml"},  {"ico", "image/x-icon"},      {"tif", "image/tiff"},
      {"tiff", "image/tiff"},    {"woff", "font/woff"},        {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},       {"otf", "font/otf"},          {"mp4", "video/mp4"},
      {"webm", "video/webm"}};
  return types.value(QFileInfo(path).suffix().toLower(), "application/octet-stream");
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a request target, percent-decoded as UTF-8 and cleaned; empty when it names no
// file the server could give (a bad escape, bytes that are no UTF-8, a NUL, a relative path).
QString targetPath(const QByteArray& target) {
  if (!target.startsWith('/')) return {};
  const QByteArray raw = target.first(target.contains('?') ? target.indexOf('?') : target.size());
  QByteArray bytes;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      bytes += raw[i];
      continue;
    }
    const int high = i + 2 < raw.size() ? hexValue(raw[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(raw[i + 2]) : -1;
    if (low < 0) return {};
    bytes += char(high * 16 + low);
    i += 2;
  }
  if (bytes.contains('\0')) return {};
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString path = utf8.decode(bytes);
  if (utf8.hasError()) return {};
  return QDir::cleanPath(path);
}

struct Request {
  QByteArray method;
  QByteArray target;
  QByteArray host;
  bool close = false;
  bool hasBody = false;
};

// Parses the head of a request (without its closing blank line); false when malformed.
bool parseHead(const QByteArray& head, Request& request) {
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> first =
      lines.first().chopped(lines.first().endsWith('\r') ? 1 : 0).split(' ');
  if (first.size() != 3 || first[0].isEmpty() || first[1].isEmpty()) return false;
  const QByteArray version = first[2];
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
  request.method = first[0];
  request.target = first[1];
  bool keepAlive = version == "HTTP/1.1";
  int hosts = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    const qsizetype colon = line.indexOf(':');
    // A folded line (leading blank) or a name with blanks is refused, as a proxy would.
    if (colon <= 0 || line[0] == ' ' || line[0] == '\t' || line.left(colon).contains(' '))
      return false;
    const QByteArray name = line.left(colon).toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "host") {
      request.host = value;
      ++hosts;
    } else if (name == "connection") {
      const QByteArray tokens = value.toLower();
      if (tokens.contains("close")) keepAlive = false;
      if (tokens.contains("keep-alive")) keepAlive = true;
    } else if (name == "transfer-encoding" || (name == "content-length" && value != "0")) {
      request.hasBody = true;
    }
  }
  if (hosts > 1) return false;
  request.close = !keepAlive;
  return true;
}

// Opens path for reading when a plain file stands there whose real place lies inside the allowed
// folders; -1 otherwise. Opened without waiting and looked at on the open descriptor, so that a
// named pipe or a device put there after the request was checked can never hold the server's
// thread, and a link out of the folders leads nowhere.
int openServedFile(const QString& path, const AllowedFolders& folders) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  const QString real =
      QFileInfo(QStringLiteral("/proc/self/fd/") + QString::number(fd)).symLinkTarget();
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || real.isEmpty() || !folders.contains(real)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, const QByteArray& host,
                               const AllowedFolders& folders, QObject* parent)
    : QObject(parent), m_socket(socket), m_host(host), m_folders(folders) {
  socket->setParent(this);
  // A response's head and a small body go out at once, not held back until the engine
  // acknowledges the head (which it delays).
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
  connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::sendMore);
  connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  readRequests();
}

void HttpConnection::readRequests() {
  m_buffer += m_socket->readAll();
  while (!m_responding && m_socket->state() == QAbstractSocket::ConnectedState && answerNext()) {
  }
  // A client that sends far more than it waits for is not the engine.
  if (m_responding && m_buffer.size() > 4 * kMaxHeaderBytes) m_socket->abort();
}

bool HttpConnection::answerNext() {
  const qsizetype end = m_buffer.indexOf("\r\n\r\n");
  // A head ended by bare line feeds would never be answered otherwise.
  const qsizetype bare = m_buffer.indexOf("\n\n");
  if (bare >= 0 && (end < 0 || bare < end)) {
    sendError(400, true);
    return false;
  }
  if (end < 0 || end > kMaxHeaderBytes) {
    if (m_buffer.size() > kMaxHeaderBytes) sendError(400, true);
    return false;
  }
  const QByteArray head = m_buffer.left(end);
  m_buffer.remove(0, end + 4);
  Request request;
  if (!parseHead(head, request)) {
    sendError(400, true);
    return false;
  }
  // The Host carries the secret: a page of another origin, or a name rebound to this address,
  // does not know it.
  if (request.host != m_host) {
    sendError(403, true);
    return false;
  }
  const bool headOnly = request.method == "HEAD";
  if (!headOnly && request.method != "GET") {
    sendError(405, true);
    return false;
  }
  if (request.hasBody) {
    sendError(400, true);
    return false;
  }
  const QString path = targetPath(request.target);
  if (path.isEmpty() || !m_folders.contains(path)) {
    sendError(404, request.close);
    return !request.close;
  }
  sendFile(path, headOnly, request.close);
  return !m_responding;
}

void HttpConnection::sendError(int status, bool close) {
  const QByteArray body = QByteArray::number(status) + ' ' + reason(status) + '\n';
  QByteArray response =
      "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) +
      "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
      "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  if (status == 405) response += "Allow: GET, HEAD\r\n";
  response += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  m_socket->write(response + body);
  if (close) {
    m_buffer.clear();
    m_socket->disconnectFromHost();
  }
}

void HttpConnection::sendFile(const QString& path, bool headOnly, bool close) {
  const int fd = openServedFile(path, m_folders);
  if (fd < 0 || !m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    sendError(404, close);
    return;
  }
  QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType(path) +
                        "\r\nContent-Length: " + QByteArray::number(m_file.size()) +
                        "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  response += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  m_socket->write(response);
  m_remaining = headOnly ? 0 : m_file.size();
  m_closeAfter = close;
  m_responding = true;
  sendMore();
}

void HttpConnection::sendMore() {
  if (!m_responding) return;
  while (m_remaining > 0 && m_socket->bytesToWrite() < kChunkBytes) {
    const QByteArray chunk = m_file.read(qMin(kChunkBytes, m_remaining));
    // The file shrank while it was sent: the length promised cannot be kept.
    if (chunk.isEmpty()) {
      m_file.close();
      m_responding = false;
      m_socket->abort();
      return;
    }
    m_socket->write(chunk);
    m_remaining -= chunk.size();
  }
  if (m_remaining == 0) finishResponse();
}

void HttpConnection::finishResponse() {
  m_file.close();
  m_responding = false;
  if (m_closeAfter) {
    m_buffer.clear();
    m_socket->disconnectFromHost();
    return;
  }
  // Requests sent while this one was answered, once this call has unwound.
  QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}
