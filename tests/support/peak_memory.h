// The kernel's high-water mark of this process's resident memory (VmHWM), and its reset: what a
// test reads around one decode to see how much memory it took at its peak.
#pragma once

#include <QFile>
#include <QRegularExpression>

namespace peak_memory {

// Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB instead of being
// reused, so the high-water mark also counts every buffer already given back: a bound well below
// that says nothing there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kFreedMemoryIsReused = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kFreedMemoryIsReused = false;
#else
inline constexpr bool kFreedMemoryIsReused = true;
#endif
#else
inline constexpr bool kFreedMemoryIsReused = true;
#endif

// Starts the high-water mark again from the memory in use now (Linux 4.0 and later).
inline bool reset() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

inline qint64 statusField(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(name)),
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = line.match(QString::fromLatin1(status.readAll()));
  return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

inline qint64 peakBytes() { return statusField("VmHWM"); }
inline qint64 residentBytes() { return statusField("VmRSS"); }

}  // namespace peak_memory
