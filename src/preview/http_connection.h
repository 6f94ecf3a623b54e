// One connection to the page server: reads requests one after another (the engine reuses its
// few connections), answers each from the album's files and streams a big file in chunks, so
// that a picture of 50 MB is never held whole in memory. Lives in the server's thread, which it
// never blocks: a file is opened without waiting, and a client that stops reading or asking is
// dropped after the idle time with what it held.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <chrono>

class AllowedFolders;
class QTcpSocket;

class HttpConnection : public QObject {
  Q_OBJECT

 public:
  // Takes the socket over; deletes itself once the socket is closed. host is the one Host
  // header accepted ("<secret>.localhost:<port>").
  // The connection is closed when, for idleTime, no whole request arrives and no byte of a
  // response leaves.
  HttpConnection(QTcpSocket* socket, const QByteArray& host, const AllowedFolders& folders,
                 std::chrono::milliseconds idleTime, QObject* parent = nullptr);

 private:
  void readRequests();
  // Answers the request at the front of the buffer, if it has arrived whole.
  bool answerNext();
  void sendError(int status, bool close);
  void sendFile(const QString& path, bool headOnly, bool close);
  void sendMore();
  void finishResponse();
  // Ends the connection at once, with whatever it still had to send.
  void drop();

  QTcpSocket* m_socket;
  QByteArray m_host;
  const AllowedFolders& m_folders;
  QByteArray m_buffer;
  QFile m_file;
  QTimer m_idle;
  qint64 m_remaining = 0;
  bool m_responding = false;
  bool m_closeAfter = false;
};
