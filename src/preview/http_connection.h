// One connection to the page server: reads requests one after another (the engine reuses its
// few connections), answers each from the album's files and streams a big file in chunks, so
// that a picture of 50 MB is never held whole in memory. Lives in the server's thread, which it
// never blocks: a file is opened without waiting, and a client that stops asking, or stops
// reading an answer, is dropped after a while with what it held.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <chrono>

class AllowedFolders;
class QTcpSocket;

class HttpConnection : public QObject {
  Q_OBJECT

 public:
  struct Timeouts {
    std::chrono::milliseconds idle;   // no whole request arrives, none is being answered
    std::chrono::milliseconds stall;  // no byte of the answer under way leaves
  };

  // Takes the socket over; deletes itself once the socket is closed. host is the one Host
  // header accepted ("<secret>.localhost:<port>").
  HttpConnection(QTcpSocket* socket, const QByteArray& host, const AllowedFolders& folders,
                 Timeouts timeouts, QObject* parent = nullptr);

 private:
  void readRequests();
  // Answers the request at the front of the buffer, if it has arrived whole.
  bool answerNext();
  // The error page; a refusal that ends the connection is logged with why.
  void sendError(int status, bool close, const char* why);
  void sendFile(const QString& path, bool headOnly, bool close);
  void sendMore();
  void finishResponse();
  // The idle time, or the stall time while a file is sent, from now.
  void restartTimer();
  // The idle or the stall time has passed.
  void timedOut();
  // What was written and has not reached the client, in the toolkit's and the system's buffers.
  qint64 unsentBytes() const;
  // Ends the connection at once, with whatever it still had to send; logged with why.
  void drop(const char* why);

  QTcpSocket* m_socket;
  QByteArray m_host;
  const AllowedFolders& m_folders;
  QByteArray m_buffer;
  QFile m_file;
  Timeouts m_timeouts;
  QTimer m_idle;              // runs for the idle time, or the stall time while a file is sent
  QElapsedTimer m_sinceSent;  // since bytes last left the toolkit's buffer
  qint64 m_remaining = 0;
  bool m_responding = false;
  bool m_closeAfter = false;
};
