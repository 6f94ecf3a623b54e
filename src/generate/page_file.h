// Writing one page: code page 932, replaced atomically, left alone when unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <span>

#include "imagelist/album_paths.h"
#include "platform/status.h"
#include "platform/text_file.h"

namespace album {

// Writes text as the page fileName of outputFolder. The name must address a file directly
// inside the folder (isPlainFileName): anything else is refused before the disk is touched, so
// no name from a list or a header can put a page elsewhere. The page is replaced atomically:
// a failure leaves an earlier page whole, never an empty one. Characters code page 932 cannot
// hold go out as HTML character references, which the browser shows as themselves.
Status writePage(const QString& outputFolder, const QString& fileName, const QString& text);
// The same for a page already in code page 932.
Status writePageBytes(const QString& outputFolder, const QString& fileName, QByteArray bytes);

// A page made, and compared with what is on the disk, but not yet written: the making and the
// comparing only read, so many pages can be prepared at once and then written in their order.
struct PreparedPage {
  Status refusal;  // why the page is not written at all; the rest is empty then
  QString path;
  QByteArray bytes;       // empty when the disk holds them already
  bool compared = false;  // whether found is known; otherwise the write compares first
  OnDisk found = OnDisk::Absent;
};
// When a prepared page is compared with what the disk holds: as it is made, or later by
// comparePrepared (or by writePrepared, which compares what nobody did).
enum class Comparison { WhenMade, Later };
// How comparePrepared looks at the disk: all the pages at once, which costs the system far less
// per page, or one page at a time (for a page that is about to be written anyway).
enum class Batching { ManyAtOnce, OneByOne };

PreparedPage preparePageBytes(const QString& outputFolder, const QString& fileName,
                              QByteArray bytes, Comparison comparison = Comparison::WhenMade);
// Compares the pages prepared with Comparison::Later.
void comparePrepared(std::span<PreparedPage> pages, Batching batching = Batching::ManyAtOnce);
// Writes it, or returns its refusal; a page found the same is left untouched.
Status writePrepared(const PreparedPage& page);

}  // namespace album
