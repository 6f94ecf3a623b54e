// The album's files over HTTP on the loopback address, for the preview. The web engine loads a
// page's pictures lazily (only those in view) when the page comes over http, not as a file: a
// list page of 100,000 thumbnails would otherwise ask for every one of them while it is parsed.
//
// Reachable by any local program, so it gives as little as it can: GET and HEAD of files inside
// the allowed folders, and only to requests that name the secret host of its origin,
// "http://<32 random hex digits>.localhost:<port>" (the engine resolves *.localhost to the
// loopback address itself). Files are read in the server's own thread, never the window's.
#pragma once

#include <QObject>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <memory>

class AllowedFolders;
class ServerWorker;

class AlbumServer : public QObject {
  Q_OBJECT

 public:
  // What one local program can take of the server: the engine keeps about six connections, so a
  // connection past the cap is closed at once, one that asks nothing for the idle time is
  // closed, and one that takes no byte of its answer for the stall time is closed with its
  // buffers; the descriptors and memory a crowd of clients can pin stay bounded. The stall time
  // is the longer: the engine stops reading a long page while it parses what it has, for many
  // seconds on a busy machine, and a page cut off there is not shown at all.
  struct Limits {
    int connections = 64;
    std::chrono::milliseconds idleTime{5000};
    std::chrono::milliseconds stallTime{60000};
  };

  explicit AlbumServer(std::shared_ptr<const AllowedFolders> folders, QObject* parent = nullptr)
      : AlbumServer(std::move(folders), Limits(), parent) {}
  AlbumServer(std::shared_ptr<const AllowedFolders> folders, Limits limits,
              QObject* parent = nullptr);
  // Returns once the server's thread has stopped, which nothing a client does can delay.
  ~AlbumServer() override;

  // Starts listening on a port the system chooses; false when no port could be had (the
  // preview then opens files directly).
  bool start();
  bool running() const { return m_port != 0; }

  // "http://<secret>.localhost:<port>", or empty before start().
  QUrl origin() const;
  // The address of a local file on this server, query and fragment kept; the URL unchanged
  // when it is no local file or the server is not running.
  QUrl served(const QUrl& fileUrl) const;
  // Whether the URL is of this server's origin.
  bool isServed(const QUrl& url) const;
  // The file URL a served address stands for, query and fragment kept; other URLs unchanged.
  QUrl fileUrl(const QUrl& url) const;

 private:
  std::shared_ptr<const AllowedFolders> m_folders;
  Limits m_limits;
  QString m_host;  // "<secret>.localhost"
  quint16 m_port = 0;
  QThread m_thread;
  ServerWorker* m_worker = nullptr;
};
