/*
 * Serves local files to the preview over loopback HTTP and translates between file URLs and served
 * addresses. AlbumServer lives with its caller and holds the secret host name, while a
 * ServerWorker moved to its own thread owns the sockets and accepts connections. start() must
 * succeed before addresses are translated; until then URLs pass through unchanged. The two sides
 * share the folder list, and the port comes back once, as the result of listen().
 */
#include "preview/album_server.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include "preview/allowed_folders.h"
#include "preview/http_connection.h"
#include "preview/preview_log.h"

// Owns the listening sockets and the connections, in the server's thread.
class ServerWorker : public QObject {
  Q_OBJECT

 public:
  ServerWorker(std::shared_ptr<const AllowedFolders> folders, QByteArray host,
               AlbumServer::Limits limits)
      : m_folders(std::move(folders)), m_host(std::move(host)), m_limits(limits) {}

  // The port listened on, 0 when none could be had.
  quint16 listen() {
    // The engine may try ::1 before 127.0.0.1 for a *.localhost name: the port is taken on
    // both, so that no other program listening on the other one receives the requests (and the
    // secret). Without IPv6 the IPv4 address alone will do.
    for (int attempt = 0; attempt < 20; ++attempt) {
      auto* v4 = new QTcpServer(this);
      if (!v4->listen(QHostAddress::LocalHost, 0)) {
        delete v4;
        return 0;
      }
      auto* v6 = new QTcpServer(this);
      // Only a port already in use on ::1 leads to another try with a new port; any other IPv6
      // failure goes on with IPv4 alone.
      const bool v6Listening = v6->listen(QHostAddress::LocalHostIPv6, v4->serverPort());
      if (!v6Listening && v6->serverError() == QAbstractSocket::AddressInUseError) {
        delete v6;
        delete v4;
        continue;
      }
      if (!v6Listening) {
        delete v6;
        v6 = nullptr;
      }
      // Only the worker's copy of the host gains the port; AlbumServer keeps the bare name for
      // QUrl, which holds the port apart.
      m_host += ':' + QByteArray::number(v4->serverPort());
      for (QTcpServer* server : {v4, v6})
        if (server)
          connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
      return v4->serverPort();
    }
    return 0;
  }

 private:
  void accept(QTcpServer* server) {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
      // Connections are counted as direct children of the worker, so each must have it as parent;
      // with a limit of 64, the 65th is refused.
      if (findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly).size() >=
          m_limits.connections) {
        qCWarning(lcPreviewServer)
            << "client refused: already" << m_limits.connections << "connections";
        socket->abort();
        delete socket;
        continue;
      }
      new HttpConnection(socket, m_host, *m_folders, {m_limits.idleTime, m_limits.stallTime}, this);
    }
  }

  std::shared_ptr<const AllowedFolders> m_folders;
  QByteArray m_host;
  AlbumServer::Limits m_limits;
};

AlbumServer::AlbumServer(std::shared_ptr<const AllowedFolders> folders, Limits limits,
                         QObject* parent)
    : QObject(parent), m_folders(std::move(folders)), m_limits(limits) {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QString secret;
  // Zero padding keeps each word at eight digits (0x2A gives "0000002a"), so four words always
  // make 32.
  for (quint32 word : words) secret += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
  m_host = secret + QStringLiteral(".localhost");
  m_thread.setObjectName(QStringLiteral("album server"));
}

AlbumServer::~AlbumServer() {
  m_thread.quit();
  m_thread.wait();
}

bool AlbumServer::start() {
  // A second call reports the first outcome and does not try again.
  if (m_worker) return running();
  m_worker = new ServerWorker(m_folders, m_host.toLatin1(), m_limits);
  m_worker->moveToThread(&m_thread);
  connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  m_thread.start();
  ServerWorker* worker = m_worker;
  // listen() runs in the worker's thread because the servers it creates must belong there;
  // blocking ensures m_port is set before running() is read.
  QMetaObject::invokeMethod(
      worker, [worker] { return worker->listen(); }, Qt::BlockingQueuedConnection, &m_port);
  return running();
}

QUrl AlbumServer::origin() const {
  if (!running()) return {};
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(m_host);
  url.setPort(m_port);
  return url;
}

QUrl AlbumServer::served(const QUrl& fileUrl) const {
  if (!running() || !fileUrl.isLocalFile()) return fileUrl;
  QUrl url = origin();
  // Decoded and set as decoded, a percent sign in a file name is encoded afresh: "50%.jpg" becomes
  // "50%25.jpg".
  url.setPath(fileUrl.path(QUrl::FullyDecoded), QUrl::DecodedMode);
  if (fileUrl.hasQuery()) url.setQuery(fileUrl.query(QUrl::FullyEncoded));
  if (fileUrl.hasFragment()) url.setFragment(fileUrl.fragment(QUrl::FullyEncoded));
  return url;
}

bool AlbumServer::isServed(const QUrl& url) const {
  return running() && url.scheme() == u"http" && url.host() == m_host && url.port() == m_port;
}

QUrl AlbumServer::fileUrl(const QUrl& url) const {
  if (!isServed(url)) return url;
  QUrl file = QUrl::fromLocalFile(url.path(QUrl::FullyDecoded));
  if (url.hasQuery()) file.setQuery(url.query(QUrl::FullyEncoded));
  if (url.hasFragment()) file.setFragment(url.fragment(QUrl::FullyEncoded));
  return file;
}

#include "album_server.moc"
