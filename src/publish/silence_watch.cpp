#include "publish/silence_watch.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace album {

namespace {

// How long the connection carried nothing: data sent and received alike, never more than the
// socket has been open or the request has been under way. -1 for a socket that is not (yet, or
// any more) connected: libcurl's own connect limit covers the first, the second carries nothing.
qint64 quietMs(curl_socket_t socket, qint64 openFor, qint64 busyFor) {
  tcp_info info{};
  socklen_t length = sizeof info;
  if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return -1;
  if (info.tcpi_state != TCP_ESTABLISHED) return -1;
  return std::min({qint64(info.tcpi_last_data_recv), qint64(info.tcpi_last_data_sent), openFor,
                   busyFor});
}

}  // namespace

SilenceWatch::SilenceWatch() {
  m_clock.start();
  m_thread = std::thread([this] { watch(); });
}

SilenceWatch::~SilenceWatch() {
  {
    std::lock_guard lock(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void SilenceWatch::attach(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &SilenceWatch::onOpen);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &SilenceWatch::onClose);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
}

curl_socket_t SilenceWatch::onOpen(void* self, curlsocktype, curl_sockaddr* address) {
  const int s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (s < 0) return CURL_SOCKET_BAD;
  SilenceWatch* watch = static_cast<SilenceWatch*>(self);
  std::lock_guard lock(watch->m_lock);
  watch->m_sockets.insert(s, watch->m_clock.elapsed());
  return s;
}

int SilenceWatch::onClose(void* self, curl_socket_t socket) {
  SilenceWatch* watch = static_cast<SilenceWatch*>(self);
  // Forgotten before it is closed, so that the watch never shuts a number the system gave again.
  std::lock_guard lock(watch->m_lock);
  watch->m_sockets.remove(socket);
  return ::close(socket);
}

void SilenceWatch::begin(int limitMs) {
  {
    std::lock_guard lock(m_lock);
    m_busySince = m_clock.elapsed();
    m_limitMs = limitMs;
    m_silenced = false;
  }
  m_wake.notify_all();
}

void SilenceWatch::end() {
  std::lock_guard lock(m_lock);
  m_busySince = -1;
}

void SilenceWatch::hold(bool held) {
  std::lock_guard lock(m_lock);
  m_held = held;
  // The time the user took is no silence of the host.
  if (!held && m_busySince >= 0) m_busySince = m_clock.elapsed();
}

bool SilenceWatch::silenced() const {
  std::lock_guard lock(m_lock);
  return m_silenced;
}

void SilenceWatch::abandon() {
  std::lock_guard lock(m_lock);
  shutAllLocked();
}

void SilenceWatch::shutAllLocked() {
  // shutdown, not close: libcurl still owns the numbers; its next read or write fails at once.
  for (auto it = m_sockets.constBegin(); it != m_sockets.constEnd(); ++it)
    ::shutdown(it.key(), SHUT_RDWR);
}

void SilenceWatch::watch() {
  std::unique_lock lock(m_lock);
  while (!m_stopping) {
    const int step = std::clamp(m_limitMs / 8, 50, 1000);
    m_wake.wait_for(lock, std::chrono::milliseconds(m_busySince >= 0 ? step : 60000));
    if (m_stopping || m_busySince < 0 || m_held || m_silenced || m_sockets.isEmpty()) continue;
    const qint64 now = m_clock.elapsed();
    qint64 quiet = -1;
    bool anyTalking = false;
    for (auto it = m_sockets.constBegin(); it != m_sockets.constEnd(); ++it) {
      const qint64 q = quietMs(it.key(), now - it.value(), now - m_busySince);
      if (q < 0) continue;
      if (q < m_limitMs) anyTalking = true;
      quiet = std::max(quiet, q);
    }
    if (quiet >= m_limitMs && !anyTalking) {
      m_silenced = true;
      shutAllLocked();
    }
  }
}

}  // namespace album
