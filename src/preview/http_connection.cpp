#include "preview/http_connection.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/sockios.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTcpSocket>

#include "preview/allowed_folders.h"
#include "preview/preview_log.h"

namespace {

constexpr qsizetype kMaxHeaderBytes = 16 * 1024;
constexpr qint64 kChunkBytes = 256 * 1024;
// The system's send buffer of a connection, which would otherwise grow to megabytes for a client
// that never reads; on the loopback address this much still keeps a picture flowing.
constexpr int kSendBufferBytes = 256 * 1024;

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

// The real path of a name, or of an open descriptor through /proc; empty when there is none.
QString realPath(const QByteArray& name) {
  char* real = ::realpath(name.constData(), nullptr);
  if (!real) return {};
  const QString path = QFile::decodeName(real);
  ::free(real);
  return path;
}

QString descriptorPath(int fd) {
  char buffer[PATH_MAX];
  const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
  const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
  if (length <= 0 || size_t(length) >= sizeof buffer) return {};
  return QFile::decodeName(QByteArray(buffer, length));
}

// Opens path for reading when a plain file stands there whose real place lies inside the allowed
// folders; -1 otherwise. A link out of the folders (to a device, say) is never opened: the real
// place is checked first and opened without following a link. Opened without waiting and looked
// at on the open descriptor, where its real place is checked again, so that a named pipe or a
// link put there after the first check can never hold the server's thread or lead out.
int openServedFile(const QString& path, const AllowedFolders& folders) {
  const QString real = realPath(QFile::encodeName(path));
  if (real.isEmpty() || !folders.contains(real)) return -1;
  const int fd = ::open(QFile::encodeName(real).constData(),
                        O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !folders.contains(descriptorPath(fd))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Where the head at the front of buffer ends (its blank line included), 0 while it has not come
// whole, -1 when its lines end in bare line feeds: such a head would otherwise wait for a
// carriage return that never comes.
qsizetype headLength(const QByteArray& buffer) {
  const qsizetype bare = buffer.indexOf("\n\n");
  const qsizetype mixed = buffer.indexOf("\n\r\n");
  const qsizetype blank = bare < 0 ? mixed : mixed < 0 ? bare : qMin(bare, mixed);
  if (blank < 0) return 0;
  if (blank == mixed && blank > 0 && buffer[blank - 1] == '\r') return blank + 3;
  return -1;
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, const QByteArray& host,
                               const AllowedFolders& folders, Timeouts timeouts, QObject* parent)
    : QObject(parent), m_socket(socket), m_host(host), m_folders(folders), m_timeouts(timeouts) {
  socket->setParent(this);
  // A response's head and a small body go out at once, not held back until the engine
  // acknowledges the head (which it delays).
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSendBufferBytes);
  m_idle.setSingleShot(true);
  connect(&m_idle, &QTimer::timeout, this, &HttpConnection::timedOut);
  restartTimer();
  m_sinceSent.start();
  connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
  connect(socket, &QTcpSocket::bytesWritten, this, [this] {
    restartTimer();
    m_sinceSent.start();
    sendMore();
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The engine closing a connection it no longer needs is no fault.
    if (error == QAbstractSocket::RemoteHostClosedError)
      qCDebug(lcPreviewServer) << "client closed the connection";
    else
      qCWarning(lcPreviewServer) << "client dropped: connection error:" << m_socket->errorString();
  });
  connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  readRequests();
}

void HttpConnection::readRequests() {
  m_buffer += m_socket->readAll();
  while (!m_responding && m_socket->state() == QAbstractSocket::ConnectedState && answerNext()) {
  }
  // A client that sends far more than it waits for is not the engine.
  if (m_responding && m_buffer.size() > 4 * kMaxHeaderBytes)
    drop("it sent far more requests than it waited for");
}

void HttpConnection::restartTimer() {
  m_idle.start(m_responding ? m_timeouts.stall : m_timeouts.idle);
}

void HttpConnection::timedOut() {
  // The end of an answer may still wait in the buffers after the whole file was handed over: the
  // client has the stall time to take it, as it had for the rest.
  const qint64 stallMs = m_timeouts.stall.count();
  if (!m_responding && unsentBytes() > 0 && m_sinceSent.elapsed() < stallMs) {
    m_idle.start(int(stallMs - m_sinceSent.elapsed()));
    return;
  }
  if (m_responding)
    drop("it stopped reading the answer");
  else
    drop(nullptr);  // idle: the engine keeps connections open for later requests
}

qint64 HttpConnection::unsentBytes() const {
  int inSystem = 0;
  if (::ioctl(int(m_socket->socketDescriptor()), SIOCOUTQ, &inSystem) != 0) inSystem = 0;
  return m_socket->bytesToWrite() + inSystem;
}

void HttpConnection::drop(const char* why) {
  if (why)
    qCWarning(lcPreviewServer) << "client dropped:" << why;
  else
    qCDebug(lcPreviewServer) << "idle client dropped";
  // Reset rather than closed: the system would otherwise go on offering what is unsent to a
  // client that does not read, and keep it in memory meanwhile.
  const linger reset{1, 0};
  ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  m_socket->abort();
}

bool HttpConnection::answerNext() {
  const qsizetype length = headLength(m_buffer);
  if (length < 0 || length > kMaxHeaderBytes ||
      (length == 0 && m_buffer.size() > kMaxHeaderBytes)) {
    sendError(
        400, true,
        length < 0 ? "bad request: lines end in bare line feeds" : "bad request: head too long");
    return false;
  }
  if (length == 0) return false;
  // Bytes of a head trickling in do not keep a connection: only whole requests do.
  restartTimer();
  const QByteArray head = m_buffer.left(length - 4);
  m_buffer.remove(0, length);
  Request request;
  if (!parseHead(head, request)) {
    sendError(400, true, "bad request: malformed head");
    return false;
  }
  // The Host carries the secret: a page of another origin, or a name rebound to this address,
  // does not know it.
  if (request.host != m_host) {
    // The one received is logged, never the secret one expected.
    qCWarning(lcPreviewServer) << "refused host:" << request.host;
    sendError(403, true, "refused host");
    return false;
  }
  const bool headOnly = request.method == "HEAD";
  if (!headOnly && request.method != "GET") {
    qCWarning(lcPreviewServer) << "refused method:" << request.method;
    sendError(405, true, "method not allowed");
    return false;
  }
  if (request.hasBody) {
    sendError(400, true, "bad request: it carries a body");
    return false;
  }
  const QString path = targetPath(request.target);
  if (path.isEmpty() || !m_folders.contains(path)) {
    if (path.isEmpty())
      qCWarning(lcPreviewServer) << "refused target, it names no file:" << request.target;
    else
      qCWarning(lcPreviewServer) << "refused target outside the allowed folders:" << path;
    sendError(404, request.close, "refused target");
    return !request.close;
  }
  sendFile(path, headOnly, request.close);
  return !m_responding;
}

void HttpConnection::sendError(int status, bool close, const char* why) {
  if (close) qCWarning(lcPreviewServer) << "client dropped:" << status << why;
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
    qCDebug(lcPreviewServer) << "not served, no plain file inside the allowed folders:" << path;
    sendError(404, close, "file not found");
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
  restartTimer();
  sendMore();
}

void HttpConnection::sendMore() {
  if (!m_responding) return;
  while (m_remaining > 0 && m_socket->bytesToWrite() < kChunkBytes) {
    const QByteArray chunk = m_file.read(qMin(kChunkBytes, m_remaining));
    // The file shrank while it was sent: the length promised cannot be kept.
    if (chunk.isEmpty()) {
      qCWarning(lcPreviewServer) << "client dropped: the file shrank while it was sent";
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
  restartTimer();
  if (m_closeAfter) {
    m_buffer.clear();
    m_socket->disconnectFromHost();
    return;
  }
  // Requests sent while this one was answered, once this call has unwound.
  QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}
