// The preview's page server, spoken to over a plain socket as the engine would (no display).
#include "preview/album_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>
#include <atomic>
#include <thread>

#include "preview/allowed_folders.h"
#include "support/peak_memory.h"
#include "support/temp_folder.h"

namespace {

struct Response {
  int status = 0;
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;
  bool closed = false;  // the server closed the connection after it
};

bool waitForBytes(QTcpSocket& socket) {
  return socket.bytesAvailable() > 0 || socket.waitForReadyRead(10000);
}

QByteArray readLine(QTcpSocket& socket) {
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(10000)) return {};
  return socket.readLine().trimmed();
}

// Reads one response; a body is read unless it answers a HEAD. With bodyHash, the body is
// hashed as it comes instead of kept. Whether the server closed the connection after it is
// only looked at with seeClose (it waits a moment for that).
Response readResponse(QTcpSocket& socket, bool head, QCryptographicHash* bodyHash = nullptr,
                      bool seeClose = true) {
  Response response;
  const QList<QByteArray> status = readLine(socket).split(' ');
  if (status.size() < 2) return response;
  response.status = status[1].toInt();
  for (QByteArray line = readLine(socket); !line.isEmpty(); line = readLine(socket)) {
    const qsizetype colon = line.indexOf(':');
    response.headers[line.left(colon).toLower()] = line.mid(colon + 1).trimmed();
  }
  qint64 left = head ? 0 : response.headers.value("content-length").toLongLong();
  while (left > 0 && waitForBytes(socket)) {
    const QByteArray chunk = socket.read(qMin<qint64>(left, 1 << 20));
    if (bodyHash)
      bodyHash->addData(chunk);
    else
      response.body += chunk;
    left -= chunk.size();
  }
  response.closed = socket.state() != QAbstractSocket::ConnectedState ||
                    (seeClose && socket.bytesAvailable() == 0 && !socket.waitForReadyRead(300) &&
                     socket.state() != QAbstractSocket::ConnectedState);
  return response;
}

// A request's target: the path's UTF-8 bytes percent-encoded, as the engine sends it.
QByteArray target(const QString& path) { return QUrl::toPercentEncoding(path, "/"); }

// Whether the server closes the connection within the time, having sent nothing more than what
// the client leaves unread.
bool closedWithin(QTcpSocket& socket, int ms) {
  QDeadlineTimer deadline(ms);
  while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
    socket.waitForDisconnected(int(qMax<qint64>(1, deadline.remainingTime())));
  return socket.state() != QAbstractSocket::ConnectedState;
}

// The bytes the system holds on the server's end of the client's connection (the server runs in
// this process): with SIOCOUTQ those still unsent, what a client that never reads pins of the
// kernel's memory; with SIOCINQ those the server has not read yet.
qint64 serverSideQueue(quint16 clientPort, unsigned long which = SIOCOUTQ) {
  QDirIterator fds(QStringLiteral("/proc/self/fd"));
  while (fds.hasNext()) {
    const int fd = fds.next().section(u'/', -1).toInt();
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        peer.sin_family != AF_INET || ntohs(peer.sin_port) != clientPort)
      continue;
    int queued = 0;
    return ::ioctl(fd, which, &queued) == 0 ? queued : -1;
  }
  return -1;
}

// A plain socket connected to the server, with a receive buffer of that size when one is given;
// -1 when it cannot connect.
int plainClient(const AlbumServer& server, int receiveBuffer = 0) {
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return -1;
  if (receiveBuffer > 0)
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(quint16(server.origin().port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(client);
    return -1;
  }
  return client;
}

// Waits until the server has let `times` idle times pass, as it counts them itself: each time a
// connection that asks nothing, opened once the one before was closed, until it is closed.
bool idleTimesPassed(const AlbumServer& server, int times) {
  for (int i = 0; i < times; ++i) {
    const int witness = plainClient(server);
    if (witness < 0) return false;
    pollfd closed{witness, POLLRDHUP, 0};
    const bool wasClosed = ::poll(&closed, 1, 10000) == 1;
    ::close(witness);
    if (!wasClosed) return false;
  }
  return true;
}

}  // namespace

class AlbumServerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void refused_data();
  void refused();
  void filesServedWithTheirBytesAndType_data();
  void filesServedWithTheirBytesAndType();
  void headThenGetOnOneConnection();
  void bigFileStreamed();
  void addressesMapBothWays_data();
  void addressesMapBothWays();
  void fileSwappedForPipeNeverHoldsTheServer();
  void connectionsPastTheCapClosed();
  void idleConnectionsClosed();
  void clientThatNeverReadsPinsLittle();
  void readerThatPausesGetsTheWholeFile_data();
  void readerThatPausesGetsTheWholeFile();
  void serverStopsPromptlyWhateverClientsDo();

 private:
  QByteArray get(const QByteArray& method, const QByteArray& path, const QByteArray& host) const;
  bool connectTo(QTcpSocket& socket) const { return connectTo(socket, m_server); }
  static bool connectTo(QTcpSocket& socket, const AlbumServer& server);
  // A file of 64 MB of zeros that takes no room on the disk.
  QString sparseFile(const QString& relative) const;

  TempFolder m_dir;
  std::shared_ptr<AllowedFolders> m_folders = std::make_shared<AllowedFolders>();
  AlbumServer m_server{m_folders};
  QByteArray m_host;
  int m_heldPipe = -1;  // a named pipe in the album that someone holds open for writing
};

void AlbumServerTest::initTestCase() {
  m_dir.write("album/html/list.html", "<p>list</p>");
  m_dir.write("album/images/a.jpg", "jpeg");
  m_dir.makeFolder("album/sub");
  m_dir.write("outside/secret.txt", "SECRET");
  m_dir.write("album-2/near.txt", "a folder whose name only begins like the album's");
  // What can stand at a path besides a plain file: none of it may hold the server's thread.
  QFile::link(m_dir.file("outside/secret.txt"), m_dir.file("album/images/out.jpg"));
  QFile::link("/dev/zero", m_dir.file("album/images/zero.jpg"));
  QFile::link("/dev/ptmx", m_dir.file("album/images/ptmx.jpg"));
  QCOMPARE(::mkfifo(QFile::encodeName(m_dir.file("album/images/pipe.jpg")).constData(), 0600), 0);
  QCOMPARE(::mkfifo(QFile::encodeName(m_dir.file("album/images/held.jpg")).constData(), 0600), 0);
  m_heldPipe = ::open(QFile::encodeName(m_dir.file("album/images/held.jpg")).constData(),
                      O_RDWR | O_NONBLOCK | O_CLOEXEC);
  QVERIFY(m_heldPipe >= 0);
  m_folders->setAlbumFolders({m_dir.file("album")});
  QVERIFY(m_server.start());
  QVERIFY(m_server.origin().host().endsWith(QStringLiteral(".localhost")));
  QCOMPARE(m_server.origin().host().section(u'.', 0, 0).size(), 32);
  m_host = m_server.origin().authority().toLatin1();
}

void AlbumServerTest::cleanupTestCase() {
  if (m_heldPipe >= 0) ::close(m_heldPipe);
}

bool AlbumServerTest::connectTo(QTcpSocket& socket, const AlbumServer& server) {
  socket.connectToHost(QHostAddress::LocalHost, quint16(server.origin().port()));
  return socket.waitForConnected(5000);
}

QString AlbumServerTest::sparseFile(const QString& relative) const {
  QFile file(m_dir.file(relative));
  if (!file.exists() && (!file.open(QIODevice::WriteOnly) || !file.resize(64 << 20))) return {};
  return file.fileName();
}

QByteArray AlbumServerTest::get(const QByteArray& method, const QByteArray& path,
                                const QByteArray& host) const {
  return method + ' ' + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
}

void AlbumServerTest::refused_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("closed");
  const QByteArray album = target(m_dir.file("album"));
  const QByteArray outside = target(m_dir.file("outside/secret.txt"));
  const QByteArray port = QByteArray::number(m_server.origin().port());
  QTest::newRow("the album's file: served")
      << get("GET", album + "/images/a.jpg", m_host) << 200 << false;
  QTest::newRow("loopback address as host")
      << get("GET", album + "/images/a.jpg", "127.0.0.1:" + port) << 403 << true;
  QTest::newRow("another secret") << get("GET", album + "/images/a.jpg",
                                         QByteArray(32, 'a') + ".localhost:" + port)
                                  << 403 << true;
  QTest::newRow("host without port")
      << get("GET", album + "/images/a.jpg", m_host.left(m_host.indexOf(':'))) << 403 << true;
  QTest::newRow("no host") << QByteArray("GET " + album + "/images/a.jpg HTTP/1.1\r\n\r\n") << 403
                           << true;
  QTest::newRow("outside the album") << get("GET", outside, m_host) << 404 << false;
  QTest::newRow("folder beginning like the album")
      << get("GET", target(m_dir.file("album-2/near.txt")), m_host) << 404 << false;
  QTest::newRow("..") << get("GET", album + "/../outside/secret.txt", m_host) << 404 << false;
  QTest::newRow("%2e%2e") << get("GET", album + "/%2e%2e/outside/secret.txt", m_host) << 404
                          << false;
  QTest::newRow("%2F") << get("GET", album + "/..%2F..%2Foutside%2Fsecret.txt", m_host) << 404
                       << false;
  QTest::newRow("NUL") << get("GET", album + "/images/a.jpg%00.html", m_host) << 404 << false;
  QTest::newRow("bad escape") << get("GET", album + "/images/%zz.jpg", m_host) << 404 << false;
  QTest::newRow("no UTF-8") << get("GET", album + "/images/%82%a0.jpg", m_host) << 404 << false;
  QTest::newRow("a folder") << get("GET", album + "/sub", m_host) << 404 << false;
  QTest::newRow("the album folder itself") << get("GET", album + "/", m_host) << 404 << false;
  QTest::newRow("missing file") << get("GET", album + "/images/b.jpg", m_host) << 404 << false;
  QTest::newRow("link out of the album")
      << get("GET", album + "/images/out.jpg", m_host) << 404 << false;
  QTest::newRow("link to /dev/zero")
      << get("GET", album + "/images/zero.jpg", m_host) << 404 << false;
  QTest::newRow("link to /dev/ptmx")
      << get("GET", album + "/images/ptmx.jpg", m_host) << 404 << false;
  QTest::newRow("named pipe") << get("GET", album + "/images/pipe.jpg", m_host) << 404 << false;
  QTest::newRow("named pipe with a writer")
      << get("GET", album + "/images/held.jpg", m_host) << 404 << false;
  QTest::newRow("head ending in bare LF")
      << QByteArray("GET " + album + "/images/a.jpg HTTP/1.1\nHost: " + m_host + "\n\n") << 400
      << true;
  QTest::newRow("relative target") << get("GET", "images/a.jpg", m_host) << 404 << false;
  QTest::newRow("POST") << get("POST", album + "/images/a.jpg", m_host) << 405 << true;
  QTest::newRow("DELETE") << get("DELETE", album + "/images/a.jpg", m_host) << 405 << true;
  QTest::newRow("GET with a body")
      << QByteArray("GET " + album + "/images/a.jpg HTTP/1.1\r\nHost: " + m_host +
                    "\r\nContent-Length: 3\r\n\r\nabc")
      << 400 << true;
  QTest::newRow("malformed request line")
      << QByteArray("GET\r\nHost: " + m_host + "\r\n\r\n") << 400 << true;
  QTest::newRow("unknown version")
      << QByteArray("GET / HTTP/2.0\r\nHost: " + m_host + "\r\n\r\n") << 400 << true;
  QTest::newRow("header line without colon")
      << QByteArray("GET / HTTP/1.1\r\nHost: " + m_host + "\r\nnonsense\r\n\r\n") << 400 << true;
  QTest::newRow("two hosts") << QByteArray("GET / HTTP/1.1\r\nHost: " + m_host +
                                           "\r\nHost: " + m_host + "\r\n\r\n")
                             << 400 << true;
  QTest::newRow("header over 16 KB")
      << QByteArray("GET / HTTP/1.1\r\nHost: " + m_host +
                    "\r\nX-Long: " + QByteArray(17 * 1024, 'x') + "\r\n\r\n")
      << 400 << true;
  QTest::newRow("never ending header")
      << QByteArray("GET / HTTP/1.1\r\nX-Long: " + QByteArray(17 * 1024, 'x')) << 400 << true;
}

void AlbumServerTest::refused() {
  QFETCH(QByteArray, request);
  QFETCH(int, status);
  QFETCH(bool, closed);
  QTcpSocket socket;
  QVERIFY(connectTo(socket));
  socket.write(request);
  const Response response = readResponse(socket, false);
  QCOMPARE(response.status, status);
  QCOMPARE(response.closed, closed);
  QVERIFY(!response.body.contains("SECRET"));
  QCOMPARE(response.headers.value("x-content-type-options"), QByteArray("nosniff"));
  if (status == 405) QCOMPARE(response.headers.value("allow"), QByteArray("GET, HEAD"));
}

void AlbumServerTest::filesServedWithTheirBytesAndType_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QByteArray>("type");
  // A code page 932 page goes without a charset: its meta charset decides.
  QTest::newRow("page") << "写真 集/旅-list.html" << QByteArray("<meta charset=shift_jis>\x8e\xca")
                        << QByteArray("text/html");
  QTest::newRow("emoji") << "images/😀.png" << QByteArray("\x89PNG\0\1", 6)
                         << QByteArray("image/png");
  QTest::newRow("# % ? and blanks")
      << "images/a #1 100% ?.JPG" << QByteArray("\xff\xd8\xff") << QByteArray("image/jpeg");
  QTest::newRow("stylesheet") << "html/style.css" << QByteArray("p{}") << QByteArray("text/css");
  QTest::newRow("unknown kind") << "html/notes.xyz" << QByteArray("<script>")
                                << QByteArray("application/octet-stream");
  QTest::newRow("empty file") << "html/empty.txt" << QByteArray() << QByteArray("text/plain");
}

void AlbumServerTest::filesServedWithTheirBytesAndType() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(QByteArray, type);
  const QString path = m_dir.write("album/" + name, bytes);
  QTcpSocket socket;
  QVERIFY(connectTo(socket));
  socket.write(get("GET", target(path), m_host));
  const Response response = readResponse(socket, false);
  QCOMPARE(response.status, 200);
  QCOMPARE(response.body, bytes);
  QCOMPARE(response.headers.value("content-type"), type);
  QCOMPARE(response.headers.value("cache-control"), QByteArray("no-store"));
  QCOMPARE(response.headers.value("x-content-type-options"), QByteArray("nosniff"));
  // The address the preview opens for the file reaches the same file.
  QCOMPARE(m_server.served(QUrl::fromLocalFile(path)).path(QUrl::FullyEncoded).toLatin1(),
           target(path));
}

// The engine reuses its connections: a HEAD (no body) and two GETs sent at once are answered in
// order on the same connection, which stays open.
void AlbumServerTest::headThenGetOnOneConnection() {
  const QByteArray page = target(m_dir.file("album/html/list.html"));
  QTcpSocket socket;
  QVERIFY(connectTo(socket));
  socket.write(get("HEAD", page, m_host) + get("GET", page, m_host) +
               get("GET", target(m_dir.file("album/images/a.jpg")), m_host));
  const Response head = readResponse(socket, true);
  QCOMPARE(head.status, 200);
  QCOMPARE(head.headers.value("content-length"), QByteArray("11"));
  QVERIFY(!head.closed);
  const Response first = readResponse(socket, false);
  QCOMPARE(first.body, QByteArray("<p>list</p>"));
  QVERIFY(!first.closed);
  const Response second = readResponse(socket, false);
  QCOMPARE(second.body, QByteArray("jpeg"));
  QVERIFY(!second.closed);
  // "Connection: close" is honoured.
  socket.write("GET " + page + " HTTP/1.1\r\nHost: " + m_host + "\r\nConnection: close\r\n\r\n");
  const Response last = readResponse(socket, false);
  QCOMPARE(last.body, QByteArray("<p>list</p>"));
  QVERIFY(last.closed);
}

// A picture of 48 MB comes whole and exact, without the server holding it in memory.
void AlbumServerTest::bigFileStreamed() {
  const QString path = m_dir.file("album/images/big.tif");
  QCryptographicHash written(QCryptographicHash::Sha1);
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < 48; ++i) {
      for (int j = 0; j < block.size(); j += 4096) block[j] = char(i * 31 + j / 4096);
      written.addData(block);
      QCOMPARE(file.write(block), block.size());
    }
  }
  QTcpSocket socket;
  socket.setReadBufferSize(1 << 20);  // what the test's own end holds is not the server's
  QVERIFY(connectTo(socket));
  QVERIFY(peak_memory::reset());
  const qint64 before = peak_memory::residentBytes();
  socket.write(get("GET", target(path), m_host));
  QCryptographicHash received(QCryptographicHash::Sha1);
  const Response response = readResponse(socket, false, &received);
  const qint64 growth = peak_memory::peakBytes() - before;
  QCOMPARE(response.status, 200);
  QCOMPARE(response.headers.value("content-length"), QByteArray::number(48 << 20));
  QCOMPARE(received.result(), written.result());
  if (peak_memory::kFreedMemoryIsReused)
    QVERIFY2(growth < (16 << 20), qPrintable(QString::number(growth >> 20) + " MiB"));
}

void AlbumServerTest::addressesMapBothWays_data() {
  QTest::addColumn<QUrl>("file");
  const auto url = [](const QString& path, const QString& query, const QString& fragment) {
    QUrl u = QUrl::fromLocalFile(path);
    if (!query.isNull()) u.setQuery(query);
    if (!fragment.isNull()) u.setFragment(fragment);
    return u;
  };
  QTest::newRow("anchor") << url("/album/html/trip-list.html", {}, "3");
  QTest::newRow("empty anchor and query") << url("/album/html/trip-list.html", "fern-load=2", "");
  QTest::newRow("Japanese, blanks") << url("/写真 集/旅-list.html", {}, "12");
  QTest::newRow("# ? % in names") << url("/a#b/c?d/100%.html", "x=1", "f");
}

// The preview opens files at their server address and shows them as files again.
void AlbumServerTest::addressesMapBothWays() {
  QFETCH(QUrl, file);
  const QUrl served = m_server.served(file);
  QVERIFY(m_server.isServed(served));
  QCOMPARE(served.scheme(), QStringLiteral("http"));
  QCOMPARE(QUrl(served.toString(QUrl::FullyEncoded)), served);
  QCOMPARE(m_server.fileUrl(served), file);
  QVERIFY(!m_server.isServed(file));
  QCOMPARE(m_server.fileUrl(QUrl("http://localhost/a.html")), QUrl("http://localhost/a.html"));
}

// A picture swapped for a named pipe while the server answers for it (between any check and the
// open) gets 404 at worst: every request is answered, none waits for a writer.
void AlbumServerTest::fileSwappedForPipeNeverHoldsTheServer() {
  const QByteArray place = QFile::encodeName(m_dir.file("album/images/swapped.jpg"));
  const QByteArray picture = QFile::encodeName(m_dir.write("album/images/picture.tmp", "jpeg"));
  const QByteArray pipe = QFile::encodeName(m_dir.file("album/images/pipe.tmp"));
  std::atomic<bool> stop = false;
  std::thread swapper([&] {
    while (!stop) {
      ::mkfifo(pipe.constData(), 0600);
      ::link(picture.constData(), place.constData());
      ::rename(pipe.constData(), place.constData());  // the picture's place becomes a pipe
      ::unlink(place.constData());
    }
  });
  QTcpSocket socket;
  QVERIFY(connectTo(socket));
  int status = 0;
  for (int i = 0; i < 300; ++i) {
    socket.write(get("GET", target(QFile::decodeName(place)), m_host));
    status = readResponse(socket, false, nullptr, false).status;
    if (status != 200 && status != 404) break;  // 0: no answer, the server is held
  }
  stop = true;
  swapper.join();
  QVERIFY2(status == 200 || status == 404, qPrintable(QString::number(status)));
}

// Past the cap a connection is closed unanswered; one that goes makes room for the next.
void AlbumServerTest::connectionsPastTheCapClosed() {
  AlbumServer server(m_folders, {4, std::chrono::seconds(60)});
  QVERIFY(server.start());
  const QByteArray host = server.origin().authority().toLatin1();
  const QByteArray page = get("GET", target(m_dir.file("album/html/list.html")), host);
  std::vector<std::unique_ptr<QTcpSocket>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<QTcpSocket>());
    QVERIFY(connectTo(*held.back(), server));
  }
  QTcpSocket extra;
  QVERIFY(connectTo(extra, server));
  extra.write(page);
  QVERIFY(closedWithin(extra, 5000));
  QCOMPARE(extra.readAll(), QByteArray());
  // The held ones are served still.
  held.front()->write(page);
  QCOMPARE(readResponse(*held.front(), false).body, QByteArray("<p>list</p>"));
  held.back()->disconnectFromHost();
  int status = 0;
  // Each try ends with the server's answer or its close, until the room is made.
  for (QDeadlineTimer deadline(5000); status != 200 && !deadline.hasExpired();) {
    QTcpSocket next;
    QVERIFY(connectTo(next, server));
    next.write(page);
    status = readResponse(next, false, nullptr, false).status;
  }
  QCOMPARE(status, 200);
}

// A connection that asks nothing, or sends a head a byte at a time, is closed after the idle
// time; one that keeps asking stays.
void AlbumServerTest::idleConnectionsClosed() {
  AlbumServer server(m_folders, {64, std::chrono::milliseconds(400)});
  QVERIFY(server.start());
  const QByteArray host = server.origin().authority().toLatin1();
  const QByteArray page = get("GET", target(m_dir.file("album/html/list.html")), host);
  QTcpSocket idle, trickling, busy;
  for (QTcpSocket* socket : {&idle, &trickling, &busy}) QVERIFY(connectTo(*socket, server));
  // The busy one asks, and the trickling one sends one more byte of its head, every tenth of a
  // second (the pause is a wait for the close of `watched`) until the server closes `watched`.
  qsizetype sent = 0;
  const auto askUntilClosed = [&](QTcpSocket& watched) {
    for (QDeadlineTimer deadline(10000);
         watched.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired();) {
      if (trickling.state() == QAbstractSocket::ConnectedState && sent < page.size() - 1)
        trickling.write(page.mid(sent++, 1));
      busy.write(page);
      if (readResponse(busy, false, nullptr, false).status != 200) return false;
      watched.waitForDisconnected(100);
    }
    return watched.state() != QAbstractSocket::ConnectedState;
  };
  QVERIFY(askUntilClosed(trickling));
  QVERIFY2(sent < page.size() - 1, "closed only once its bytes stopped");
  QCOMPARE(trickling.readAll(), QByteArray());
  QVERIFY(closedWithin(idle, 5000));
  // An idle time later, as the server counts it (a connection made now that asks nothing), the
  // busy one is served still.
  QTcpSocket later;
  QVERIFY(connectTo(later, server));
  QVERIFY(askUntilClosed(later));
  busy.write(page);
  QCOMPARE(readResponse(busy, false, nullptr, false).status, 200);
  QCOMPARE(busy.state(), QAbstractSocket::ConnectedState);
}

// A client that asks for a big picture and never reads pins no more than a bounded send buffer
// on the server's side, and goes after the stall time. (A plain socket: the toolkit's own would
// read everything into its buffer.)
void AlbumServerTest::clientThatNeverReadsPinsLittle() {
  const QString big = sparseFile("album/images/sparse.tif");
  QVERIFY(!big.isEmpty());
  AlbumServer server(m_folders,
                     {64, std::chrono::milliseconds(1500), std::chrono::milliseconds(1500)});
  QVERIFY(server.start());
  const int client = plainClient(server);
  QVERIFY(client >= 0);
  const auto closeClient = qScopeGuard([client] { ::close(client); });
  const QByteArray request = get("GET", target(big), server.origin().authority().toLatin1());
  QCOMPARE(::send(client, request.constData(), request.size(), 0), ssize_t(request.size()));
  sockaddr_in address{};
  socklen_t size = sizeof address;
  QCOMPARE(::getsockname(client, reinterpret_cast<sockaddr*>(&address), &size), 0);
  // What the server leaves unsent, looked at until the stall time ends the connection: it is
  // dropped then, and at once, so that the client learns it without reading a byte.
  qint64 mostUnsent = 0;
  pollfd ends{client, POLLRDHUP, 0};
  for (QDeadlineTimer deadline(5000);
       !(ends.revents & (POLLHUP | POLLERR | POLLRDHUP)) && !deadline.hasExpired();) {
    mostUnsent = qMax(mostUnsent, serverSideQueue(ntohs(address.sin_port)));
    QCOMPARE(::poll(&ends, 1, 20) >= 0, true);
  }
  QVERIFY2(ends.revents & (POLLHUP | POLLERR | POLLRDHUP), "still open");
  QVERIFY2(mostUnsent > 0 && mostUnsent <= (1 << 20), qPrintable(QString::number(mostUnsent)));
}

// A client that stops reading for longer than the idle time, but not the stall time, gets the
// whole file: the engine does so while it parses a long page. Paused in the middle of a file
// bigger than all the buffers, and once the server has handed the whole of a smaller one to the
// system, which still holds its end. (A plain socket, for its small receive buffer.)
void AlbumServerTest::readerThatPausesGetsTheWholeFile_data() {
  QTest::addColumn<QString>("relative");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("receiveBuffer");
  QTest::newRow("in the middle") << "album/images/sparse.tif" << (64 << 20) << 0;
  QTest::newRow("at the end") << "album/images/tail.tif" << (200 << 10) << 4096;
}

void AlbumServerTest::readerThatPausesGetsTheWholeFile() {
  QFETCH(QString, relative);
  QFETCH(int, size);
  QFETCH(int, receiveBuffer);
  if (size == (64 << 20))
    QVERIFY(!sparseFile(relative).isEmpty());
  else
    m_dir.write(relative, QByteArray(size, 'x'));
  AlbumServer server(m_folders, {64, std::chrono::milliseconds(200), std::chrono::seconds(20)});
  QVERIFY(server.start());
  const int client = plainClient(server, receiveBuffer);
  QVERIFY(client >= 0);
  const auto closeClient = qScopeGuard([client] { ::close(client); });
  const QByteArray request =
      get("GET", target(m_dir.file(relative)), server.origin().authority().toLatin1());
  QCOMPARE(::send(client, request.constData(), request.size(), 0), ssize_t(request.size()));
  QVERIFY(idleTimesPassed(server, 3));  // without reading a byte
  QByteArray head;        // and what came with it
  qint64 received = 0, headSize = -1;
  char buffer[1 << 16];
  for (pollfd ready{client, POLLIN, 0}; ::poll(&ready, 1, 5000) > 0;) {
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received += n;
    if (headSize < 0) {
      head.append(buffer, n);
      if (const qsizetype end = head.indexOf("\r\n\r\n"); end >= 0) headSize = end + 4;
    }
    if (headSize >= 0 && received - headSize == size) break;
  }
  QVERIFY2(head.startsWith("HTTP/1.1 200"), head.left(100).constData());
  QCOMPARE(received - headSize, qint64(size));
}

// Closing the window stops the server's thread at once, whatever its clients are doing: one
// stalled in the middle of a big picture, one half way through a head, one waiting on a pipe's
// name.
void AlbumServerTest::serverStopsPromptlyWhateverClientsDo() {
  const QString big = sparseFile("album/images/sparse.tif");
  QVERIFY(!big.isEmpty());
  auto server =
      std::make_unique<AlbumServer>(m_folders, AlbumServer::Limits{64, std::chrono::seconds(60)});
  QVERIFY(server->start());
  const QByteArray host = server->origin().authority().toLatin1();
  QTcpSocket stalled, halfHead, pipe;
  for (QTcpSocket* socket : {&stalled, &halfHead, &pipe}) QVERIFY(connectTo(*socket, *server));
  stalled.setReadBufferSize(1 << 16);  // takes no more than that of the picture
  stalled.write(get("GET", target(big), host));
  halfHead.write("GET " + target(big) + " HTTP/1.1\r\nHost: ");
  for (QTcpSocket* socket : {&stalled, &halfHead}) QVERIFY(socket->waitForBytesWritten(5000));
  pipe.write(get("GET", target(m_dir.file("album/images/held.jpg")), host));
  QCOMPARE(readResponse(pipe, false).status, 404);
  QVERIFY(stalled.waitForReadyRead(5000));
  // The server has read the half head, and holds bytes of the picture the client does not take.
  QTRY_VERIFY_WITH_TIMEOUT(serverSideQueue(halfHead.localPort(), SIOCINQ) == 0 &&
                               serverSideQueue(stalled.localPort()) > 0,
                           5000);
  QElapsedTimer clock;
  clock.start();
  server.reset();
  QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed()) + " ms"));
  QVERIFY(closedWithin(halfHead, 5000));
}

QTEST_GUILESS_MAIN(AlbumServerTest)
#include "album_server_test.moc"
