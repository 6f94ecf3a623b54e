#include "platform/disk_comparison.h"

#include <fcntl.h>
#if FERN_HAVE_LIBURING
#include <liburing.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/fault_hook.h"
#include "platform/file_system.h"
#include "platform/platform_log.h"

namespace album {

// One file at a time: an open and an fstat when the sizes differ, and reads into a buffer kept
// for the thread otherwise, stopping at the first block that differs. Each read asks for one
// byte more than is left, so a file that grew since the fstat never passes for the same, and a
// short read tells the end without one more call.
OnDisk compareNativeWithDisk(const QByteArray& target, QByteArrayView bytes) {
  // Opened without waiting: a named pipe standing where a page was would hold the run.
  const int fd = ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? OnDisk::Absent : OnDisk::Other;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes.size();
  constexpr qsizetype kBlock = 64 * 1024;
  thread_local std::unique_ptr<char[]> buffer;
  if (same && !buffer) buffer = std::make_unique<char[]>(kBlock);
  const char* expected = bytes.data();
  qsizetype left = bytes.size();
  while (same) {
    const qsizetype want = std::min(left + 1, kBlock);
    const ssize_t n = ::read(fd, buffer.get(), size_t(want));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || n > left) {
      same = false;
    } else if (n == 0) {
      same = left == 0;
    } else {
      same = std::memcmp(buffer.get(), expected, size_t(n)) == 0;
      expected += n;
      left -= n;
      if (n < want && left == 0) break;
      continue;
    }
    break;
  }
  ::close(fd);
  return same ? OnDisk::Same : OnDisk::Other;
}

OnDisk compareWithDisk(const QString& path, QByteArrayView bytes) {
  if (holdsNul(path)) return OnDisk::Other;
  return compareNativeWithDisk(QFile::encodeName(path), bytes);
}

namespace {

// Larger pages are compared on their own, in blocks, so that the ring's buffers, which stay with
// the thread, stay small.
constexpr qsizetype kLargest = 1 << 20;

#if FERN_HAVE_LIBURING
// Files handed to the system in one submission, each as two reads run in turn: one byte more
// than expected, and one byte from where the file should end. A file is the same when the first
// read brings exactly the expected bytes and the second finds the end. Each file is opened here
// first, without waiting, and looked at on its open descriptor: only a plain file of the
// expected size reaches the ring, which would otherwise wait for ever on a named pipe someone
// holds open or on a terminal (/dev/ptmx), and a file whose size differs needs no read at all.
constexpr unsigned kSlots = 8;
constexpr unsigned kRequests = 2;

std::atomic<bool> g_unavailable{false};

class Batcher {
 public:
  // The calling thread's batcher, or nullptr where the system offers none (an old kernel, or a
  // sandbox that forbids io_uring): the files are then compared one by one.
  static Batcher* forThisThread() {
    thread_local std::unique_ptr<Batcher> mine;
    thread_local bool tried = false;
    // A ring that failed may still have reads under way into its buffers: it is then let go
    // without being freed. Either way the thread compares one by one from then on.
    if (mine && mine->m_broken) {
      if (mine->m_readsInFlight)
        (void)mine.release();
      else
        mine.reset();
    }
    if (!mine && !tried && !g_unavailable.load(std::memory_order_relaxed)) {
      tried = true;
      auto made = std::make_unique<Batcher>();
      if (made->m_ready)
        mine = std::move(made);
      else
        g_unavailable.store(true, std::memory_order_relaxed);
    }
    return mine.get();
  }

  Batcher() {
    io_uring_params params{};
    params.flags = IORING_SETUP_SUBMIT_ALL;
    const int err = io_uring_queue_init_params(kSlots * kRequests, &m_ring, &params);
    if (err < 0) {
      qCDebug(lcPlatform) << "no io_uring here, pages compared one by one:" << systemError(-err);
      return;
    }
    m_ready = opcodesSupported();
    if (!m_ready) {
      qCDebug(lcPlatform) << "io_uring lacks the reads needed, pages compared one by one";
      io_uring_queue_exit(&m_ring);
    }
  }
  ~Batcher() {
    if (m_ready) io_uring_queue_exit(&m_ring);
  }
  Batcher(const Batcher&) = delete;
  Batcher& operator=(const Batcher&) = delete;

  // Compares up to kSlots files, each a plain path of at most kLargest bytes expected. False
  // when the ring failed; the caller then compares them one by one.
  bool compare(DiskComparison* const* files, unsigned count) {
    int queued = 0;
    for (unsigned j = 0; j < count; ++j) queued += queue(j, *files[j]);
    int submitted = queued ? -EINTR : 0;
    for (int tries = 0; submitted == -EINTR || submitted == -EAGAIN; ++tries) {
      if (tries == 3) break;
      submitted = io_uring_submit(&m_ring);
    }
    // Requests in flight write into the buffers: every one submitted is waited for, whatever
    // else went wrong, before the results are read.
    if (submitted > 0 && !reap(unsigned(submitted))) {
      submitted = -EIO;
      m_readsInFlight = true;
    }
    if (submitted > 0 && faultInjected(FileOp::BatchedRead, files[0]->path)) submitted = -EIO;
    for (unsigned j = 0; j < count; ++j)
      if (m_fds[j] >= 0) ::close(std::exchange(m_fds[j], -1));
    if (submitted != queued) {
      m_broken = true;
      return false;
    }
    for (unsigned j = 0; j < count; ++j) {
      const int* result = &m_results[j * kRequests];
      // A file system that would have had the ring wait for its read says so instead: such a
      // file is read the ordinary way.
      if (!m_known[j] && (result[0] == -EAGAIN || result[1] == -EAGAIN))
        files[j]->found = compareWithDisk(files[j]->path, files[j]->bytes);
      else
        files[j]->found = m_known[j] ? *m_known[j] : verdict(j, files[j]->bytes);
    }
    return true;
  }

 private:
  bool opcodesSupported() {
    io_uring_probe* probe = io_uring_get_probe_ring(&m_ring);
    if (!probe) return false;
    const bool ok = io_uring_opcode_supported(probe, IORING_OP_READ);
    io_uring_free_probe(probe);
    return ok;
  }

  // Opens the file and queues its reads when it is a plain file of the expected size; the
  // number of requests queued.
  int queue(unsigned j, const DiskComparison& file) {
    m_known[j].reset();
    const QByteArray target = QFile::encodeName(file.path);
    const int fd = ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      m_known[j] = errno == ENOENT ? OnDisk::Absent : OnDisk::Other;
      return 0;
    }
    m_fds[j] = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != file.bytes.size()) {
      m_known[j] = OnDisk::Other;
      return 0;
    }
    const size_t expected = size_t(file.bytes.size());
    if (m_buffers[j].size() < expected + 1) m_buffers[j].resize(expected + 1);
    io_uring_sqe* read = io_uring_get_sqe(&m_ring);
    io_uring_prep_read(read, fd, m_buffers[j].data(), unsigned(expected + 1), 0);
    io_uring_sqe* beyond = io_uring_get_sqe(&m_ring);
    io_uring_prep_read(beyond, fd, &m_beyond[j], 1, expected);
    read->user_data = j * kRequests;
    beyond->user_data = j * kRequests + 1;
    read->flags |= IOSQE_IO_HARDLINK;
    return int(kRequests);
  }

  bool reap(unsigned count) {
    bool ok = true;
    for (unsigned seen = 0; seen < count;) {
      io_uring_cqe* cqe = nullptr;
      const int waited = io_uring_wait_cqe(&m_ring, &cqe);
      if (waited == -EINTR) continue;
      if (waited < 0) return false;
      const unsigned at = unsigned(cqe->user_data);
      if (at < kSlots * kRequests)
        m_results[at] = cqe->res;
      else
        ok = false;
      io_uring_cqe_seen(&m_ring, cqe);
      ++seen;
    }
    return ok;
  }

  OnDisk verdict(unsigned j, QByteArrayView bytes) const {
    const int* result = &m_results[j * kRequests];
    const bool same = result[0] == bytes.size() && result[1] == 0 &&
                      std::memcmp(m_buffers[j].data(), bytes.data(), size_t(bytes.size())) == 0;
    return same ? OnDisk::Same : OnDisk::Other;
  }

  io_uring m_ring{};
  bool m_ready = false;
  bool m_broken = false;
  bool m_readsInFlight = false;  // the ring failed while waiting: its reads may still come
  int m_fds[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::optional<OnDisk> m_known[kSlots];  // settled without the ring
  std::vector<char> m_buffers[kSlots];
  char m_beyond[kSlots] = {};
  int m_results[kSlots * kRequests] = {};
};
#else
constexpr unsigned kSlots = 8;

// Built without io_uring: there are no batches, every file is compared on its own.
class Batcher {
 public:
  static Batcher* forThisThread() { return nullptr; }
  bool compare(DiskComparison* const*, unsigned) { return false; }
};
#endif

}  // namespace

bool comparesInBatches() { return Batcher::forThisThread() != nullptr; }

void compareAllWithDisk(std::span<DiskComparison> files, bool batched) {
  DiskComparison* chunk[kSlots];
  unsigned inChunk = 0;
  auto flush = [&] {
    Batcher* batcher = inChunk ? Batcher::forThisThread() : nullptr;
    if (!batcher || !batcher->compare(chunk, inChunk))
      for (unsigned j = 0; j < inChunk; ++j)
        chunk[j]->found = compareWithDisk(chunk[j]->path, chunk[j]->bytes);
    inChunk = 0;
  };
  for (DiskComparison& file : files) {
    // An empty page would pass for the same over a device that gives nothing (/dev/null): it
    // is left to the single-file form, which asks whether a plain file stands there.
    if (!batched || holdsNul(file.path) || file.bytes.isEmpty() || file.bytes.size() > kLargest) {
      file.found = compareWithDisk(file.path, file.bytes);
      continue;
    }
    chunk[inChunk++] = &file;
    if (inChunk == kSlots) flush();
  }
  flush();
}

}  // namespace album
