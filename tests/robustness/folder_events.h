// What a running process does in one folder, as the system reports it (inotify): a file created
// there, written, closed after writing, renamed into it. A test acts at a moment of the process's
// work this way (the n-th page replaced, say) instead of after a time no two machines agree on.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <functional>

struct FolderEvent {
  uint32_t what;  // one of IN_CREATE, IN_MODIFY, IN_CLOSE_WRITE, IN_MOVED_TO
  QString name;
};

class FolderEvents {
 public:
  // Watches for the events of `what` (a mask of those above); made before the process starts,
  // so that none is missed.
  FolderEvents(const QString& folder, uint32_t what) : m_fd(inotify_init1(IN_CLOEXEC)) {
    if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), what) < 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~FolderEvents() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  bool valid() const { return m_fd >= 0; }

  // Hands each event to `reached` as it comes, until it answers true (then true, at once) or
  // the process `pid` has ended and every event it caused was handed over (then false).
  bool until(pid_t pid, const std::function<bool(const FolderEvent&)>& reached) {
    const int ended = int(syscall(SYS_pidfd_open, pid, 0));
    bool over = ended < 0;  // gone already
    for (;;) {
      pollfd ready[2] = {{m_fd, POLLIN, 0}, {ended, POLLIN, 0}};
      if (::poll(ready, over ? 1 : 2, over ? 0 : 300000) <= 0) break;  // nothing more (or hung)
      if (!over && ready[1].revents) over = true;
      if (!(ready[0].revents & POLLIN)) continue;
      alignas(inotify_event) char buffer[1 << 16];
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        if (event->len == 0) continue;  // the folder's own, or the queue overflowed
        if (reached({event->mask & (IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
                     QFile::decodeName(event->name)})) {
          if (ended >= 0) ::close(ended);
          return true;
        }
      }
    }
    if (ended >= 0) ::close(ended);
    return false;
  }

 private:
  int m_fd;
};
