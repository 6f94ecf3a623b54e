// Whole-file reading, line splitting and atomic replacement: how the program reads and writes
// every text file. Content is bytes here; cp932.h turns it into text.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <optional>

struct stat;

#include "platform/disk_comparison.h"
#include "platform/status.h"

namespace album {

// The whole file, or nothing (and *error says why) when it cannot be opened or read.
std::optional<QByteArray> readFileBytes(const QString& path, Status* error = nullptr);

// Opens a plain file for reading and returns its descriptor, with what fstat says of it in *st
// when st is given; -1 with *error set (when given) for a file that cannot be opened, and for
// anything that is no plain file (a named pipe would hold the reader, a device never ends).
int openPlainFile(const QString& path, Status* error, struct stat* st);

// Splits into lines as LineReader (line_reader.h) reads them; an empty text gives no line.
QByteArrayList splitLines(QByteArrayView bytes);

enum class WriteMode {
  Always,           // replace the file in every case
  SkipIfUnchanged,  // leave a file that already holds exactly these bytes untouched
};

enum class Durability {
  Cached,  // the rename makes the new content visible; a crash of the program cannot cut it
  Synced,  // also flushed to the disk before the rename (settings and project files)
};

// Replaces the file at path with bytes: a temporary file in the same folder, written whole,
// then renamed over the old one. A failure at any step leaves the old file as it was (or no
// file, when there was none) and removes the temporary file. A replaced file keeps its
// permission bits.
Status writeFileAtomic(const QString& path, QByteArrayView bytes,
                       WriteMode mode = WriteMode::Always,
                       Durability durability = Durability::Cached);
// The same for a file already compared (found by compareWithDisk): left alone when Same, and
// written without a look at permissions that cannot be there when Absent.
Status writeComparedFile(const QString& path, QByteArrayView bytes, OnDisk found,
                         Durability durability = Durability::Cached);

}  // namespace album
