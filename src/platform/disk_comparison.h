// What stands at a path against the bytes about to be written there. A rerun over an unchanged
// album asks this of every page, so the many-file form hands the system a whole batch of reads
// at once where it can (io_uring), after an open and an fstat of its own for each page.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <span>

namespace album {

// Nothing, a file holding exactly those bytes, or anything else. Only reads, so pages can be
// compared on many threads while they are written on one.
enum class OnDisk { Absent, Same, Other };
OnDisk compareWithDisk(const QString& path, QByteArrayView bytes);
// The same for a path already in the system's encoding (no NUL in it).
OnDisk compareNativeWithDisk(const QByteArray& target, QByteArrayView bytes);

struct DiskComparison {
  QString path;
  QByteArrayView bytes;
  OnDisk found = OnDisk::Absent;
};
// Sets found for each, with the verdicts compareWithDisk gives. With batched false, or where
// the system offers no batches, each is compared on its own.
void compareAllWithDisk(std::span<DiskComparison> files, bool batched = true);
// Whether this system takes the batches (for the benchmarks' and tests' reports).
bool comparesInBatches();

}  // namespace album
