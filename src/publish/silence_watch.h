// Watches the sockets of one libcurl handle while a request is under way and shuts them down
// once none of them carried a byte, either way, for the limit. libcurl bounds the connect and
// the transfer itself, but not the goodbye of an SSH connection (it waits for the host's answer
// without any limit): a host stopped in the middle would hold the caller there for good.
#pragma once

#include <curl/curl.h>

#include <QHash>
#include <QElapsedTimer>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace album {

class SilenceWatch {
 public:
  SilenceWatch();
  ~SilenceWatch();
  SilenceWatch(const SilenceWatch&) = delete;
  SilenceWatch& operator=(const SilenceWatch&) = delete;

  // Makes curl open and close its sockets through the watch; again after each curl_easy_reset.
  void attach(CURL* curl);
  // A request under way from now: its sockets are shut once all of them were silent for limitMs.
  void begin(int limitMs);
  void end();
  // While the user is asked something in the middle of a request (a host key), silence is theirs.
  void hold(bool held);
  // Whether the sockets were shut for silence since the last begin().
  bool silenced() const;
  // Shuts every socket now: a connection to a host known to be gone takes no goodbye.
  void abandon();

 private:
  static curl_socket_t onOpen(void* self, curlsocktype, curl_sockaddr* address);
  static int onClose(void* self, curl_socket_t socket);
  void watch();
  void shutAllLocked();

  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  QHash<curl_socket_t, qint64> m_sockets;  // each with the time it was opened, on m_clock
  QElapsedTimer m_clock;
  qint64 m_busySince = -1;  // on m_clock; -1 between requests
  int m_limitMs = 0;
  bool m_held = false;
  bool m_silenced = false;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace album
