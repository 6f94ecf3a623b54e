// Any file brought in as a picture, through exiv2: reading its metadata never crashes and gives
// printable text for the pages, and its clean copy, when one can be made, names no place and
// reads back as a picture whose metadata exiv2 reads again. The same bytes taken as a HEIF's
// EXIF item (from its TIFF header on) are parsed without a crash, and a block that names a place
// always counts as telling too much.
#include "fuzz_support.h"
#include "platform/clean_copy.h"
#include "platform/picture_metadata.h"

using namespace album;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const PictureMetadata facts = parsePictureMetadata(bytes);
  for (const QString& text : {facts.dateTaken, facts.cameraModel})
    for (QChar c : text) FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() < 0x7F, text);
  FUZZ_CHECK(facts.dateTaken.isEmpty() || facts.dateTaken.size() == 16, facts.dateTaken);
  FUZZ_CHECK(facts.read.ok || !facts.hasPlace(), facts.read.reason);

  const CleanCopy copy = cleanCopyOf(bytes, QStringLiteral("input"));
  FUZZ_CHECK(copy.status.ok || !copy.cleaned, copy.status.reason);
  if (copy.cleaned) {
    const PictureMetadata again = parsePictureMetadata(copy.bytes);
    FUZZ_CHECK(again.read.ok, again.read.reason);
    FUZZ_CHECK(!again.hasPlace(), again.place.keys.join(u' '));
  }

  const PictureMetadata block = parseMetadataBlocks(bytes, {});
  FUZZ_CHECK(block.read.ok || !block.hasPlace(), block.read.reason);
  const bool tells = blocksTellTooMuch(bytes, {});
  FUZZ_CHECK(tells || !block.hasPlace(), block.place.keys.join(u' '));
  return 0;
}
