// The kernel's high-water mark of this process's resident memory (VmHWM), and its reset: what a
// test reads around one decode to see how much memory it took at its peak.
#pragma once

#include <QFile>
#include <QRegularExpression>

namespace peak_memory {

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
