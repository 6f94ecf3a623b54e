/*
 * Reports failed checks, and moves a target's input between raw bytes, parts and files. A fixture
 * that cannot be written ends in the same abort as a broken promise, so no target runs on half a
 * file.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace album;

void fuzzFail(const char* condition, const char* file, int line, const QString& note) {
  std::fprintf(stderr, "\nFUZZ CHECK FAILED %s:%d: %s\n  %s\n", file, line, condition,
               note.toUtf8().constData());
  std::abort();
}

bool holdsStrayBytes(const QString& text) {
  // These are low surrogates, so half of a valid pair matches too: U+10080 is D800 DC80.
  for (QChar c : text)
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) return true;
  return false;
}

bool holdsStrayBytes(const QStringList& texts) {
  for (const QString& t : texts)
    if (holdsStrayBytes(t)) return true;
  return false;
}

const QString& scratchFolder() {
  // In memory where the system offers it: the settings file is synced on every save, and a
  // disk would make each execution wait for it.
  static const QString parent = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm")
                                    : QDir::tempPath();
  // Built once, on the first call; later executions in the process share the folder and meet files
  // left there.
  static QTemporaryDir dir(parent + QStringLiteral("/fern-fuzz-XXXXXX"));
  static const QString path = dir.path();
  return path;
}

QByteArrayList splitParts(const uint8_t* data, size_t size, int count) {
  // Empty parts keep their position: "a", 0x1E, 0x1E, "b" gives three. Parts beyond `count` stay.
  QByteArrayList parts =
      QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\x1e');
  while (parts.size() < count) parts << QByteArray();
  return parts;
}

void writeFixture(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    fuzzFail("fixture written", __FILE__, __LINE__, path);
}

QByteArray readWhole(const QString& path) {
  // A file that cannot be opened reads like an empty one.
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
