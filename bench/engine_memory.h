// The web engine's memory from the system's account: every QtWebEngineProcess that descends
// from this process (the renderers, the GPU process, the zygotes), their proportional set sizes
// (a page shared among them counted once, in parts) and resident set sizes summed.
#pragma once

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

struct EngineMemory {
  double pssMb = 0;
  double rssMb = 0;
  int processes = 0;
};

namespace engine_memory_detail {

inline QByteArray readProc(qint64 pid, const char* what) {
  QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent of a process, from the field after the name in /proc/PID/stat (the name may hold
// spaces and brackets: the last ")" ends it).
inline qint64 parentOf(qint64 pid) {
  const QByteArray stat = readProc(pid, "stat");
  const qsizetype end = stat.lastIndexOf(')');
  if (end < 0) return -1;
  const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() : -1;
}

// A "Pss:" or "Rss:" line of smaps_rollup, in MB.
inline double rollupMb(const QByteArray& rollup, const QByteArray& key) {
  for (const QByteArray& line : rollup.split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

}  // namespace engine_memory_detail

// One process's account.
inline EngineMemory processMemory(qint64 pid) {
  using namespace engine_memory_detail;
  const QByteArray rollup = readProc(pid, "smaps_rollup");
  if (rollup.isEmpty()) return {};
  return {rollupMb(rollup, "Pss:"), rollupMb(rollup, "Rss:"), 1};
}

inline EngineMemory engineMemory() {
  using namespace engine_memory_detail;
  QHash<qint64, qint64> parents;
  for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = name.toLongLong(&number);
    if (number) parents.insert(pid, parentOf(pid));
  }
  const qint64 self = getpid();
  const auto descends = [&](qint64 pid) {
    for (int depth = 0; depth < 16 && pid > 1; ++depth) {
      pid = parents.value(pid, -1);
      if (pid == self) return true;
    }
    return false;
  };
  EngineMemory memory;
  for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
    if (!descends(it.key())) continue;
    if (!readProc(it.key(), "cmdline").contains("QtWebEngineProcess")) continue;
    const EngineMemory one = processMemory(it.key());
    memory.pssMb += one.pssMb;
    memory.rssMb += one.rssMb;
    memory.processes += one.processes;
  }
  return memory;
}
