/*
 * Collects the EXIF and XMP blocks of a HEIF's top-level pictures without decoding a picture. The
 * brands are checked on the first 64 bytes, then libheif opens the path itself and the pictures
 * are walked, the primary first. A failure on one picture or block is noted and the walk goes on,
 * so a result can hold both blocks and an error; of several failures the last one noted stays.
 */
#include "formats/heif_metadata.h"

#include <libheif/heif.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <vector>

#include "formats/heif_brands.h"
#include "formats/formats_log.h"

namespace album {

namespace {

struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// An EXIF item starts with the offset (32 bits, big-endian) of the TIFF header after it; some
// writers put the "Exif\0\0" of a JPEG's segment before the header as well.
QByteArray tiffBlock(const QByteArray& item) {
  if (item.size() < 4) return {};
  // The casts to quint8 keep a byte of 0x80 or more from being sign-extended over the higher bits.
  const quint32 offset = (quint32(quint8(item[0])) << 24) | (quint32(quint8(item[1])) << 16) |
                         (quint32(quint8(item[2])) << 8) | quint32(quint8(item[3]));
  // Compared with what is left after the four offset bytes, so that the slice below stays inside
  // the item. An offset equal to that rest gives an empty block, which the caller reports like a
  // missing header.
  if (offset > quint32(item.size() - 4)) return {};
  // Bytes 00 00 00 06 give offset 6, so the block starts at byte 10, past a six-byte "Exif\0\0".
  // With offset 0 it starts at byte 4, on that prefix, and the next line takes the prefix off.
  QByteArray block = item.sliced(4 + qsizetype(offset));
  if (block.startsWith(QByteArrayView("Exif\0\0", 6))) block.remove(0, 6);
  return block;
}

// The blocks of one picture of `type` ("Exif", "mime"), with the content type wanted for "mime".
QList<QByteArray> blocksOf(heif_image_handle* handle, const char* type, const char* contentType,
                           QString* error) {
  QList<QByteArray> blocks;
  const int count = heif_image_handle_get_number_of_metadata_blocks(handle, type);
  if (count <= 0) return blocks;
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  // Cut to the number of IDs really written, so that unfilled zero entries are not asked for as
  // items.
  ids.resize(size_t(std::max(
      0, heif_image_handle_get_list_of_metadata_block_IDs(handle, type, ids.data(), count))));
  for (const heif_item_id id : ids) {
    // A null contentType takes every item of the type, as the EXIF call does.
    if (contentType &&
        qstrcmp(heif_image_handle_get_metadata_content_type(handle, id), contentType) != 0)
      continue;
    QByteArray bytes(qsizetype(heif_image_handle_get_metadata_size(handle, id)), Qt::Uninitialized);
    const heif_error got = heif_image_handle_get_metadata(handle, id, bytes.data());
    if (got.code != heif_error_Ok) {
      *error = QString::fromUtf8(got.message);
      continue;
    }
    blocks << bytes;
  }
  return blocks;
}

}  // namespace

std::optional<HeifMetadata> readHeifMetadata(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;  // a named pipe would block the read
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || heifKindOf(file.read(64)) == HeifKind::None)
    return std::nullopt;
  file.close();
  HeifMetadata metadata;
  const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  const heif_error read =
      heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr);
  if (read.code != heif_error_Ok) {
    metadata.error = QString::fromUtf8(read.message);
    qCDebug(lcFormats) << "no HEIF metadata read from" << path << ":" << metadata.error;
    return metadata;
  }
  heif_item_id primary = 0;
  heif_context_get_primary_image_ID(context.get(), &primary);
  const int count = heif_context_get_number_of_top_level_images(context.get());
  std::vector<heif_item_id> ids(static_cast<size_t>(std::max(count, 0)));
  heif_context_get_list_of_top_level_image_IDs(context.get(), ids.data(), count);
  // Stable, so the other pictures keep the order libheif lists them in: IDs 3, 7, 9 with primary 7
  // become 7, 3, 9.
  std::stable_partition(ids.begin(), ids.end(), [&](heif_item_id id) { return id == primary; });
  for (const heif_item_id id : ids) {
    heif_image_handle* raw = nullptr;
    const heif_error got = heif_context_get_image_handle(context.get(), id, &raw);
    if (got.code != heif_error_Ok) {
      metadata.error = QString::fromUtf8(got.message);
      continue;
    }
    // Owned from here on, so the handle is released at the end of each round, before the context
    // it came from is freed.
    const Handle handle(raw);
    for (const QByteArray& item : blocksOf(handle.get(), "Exif", nullptr, &metadata.error)) {
      const QByteArray block = tiffBlock(item);
      if (block.isEmpty())
        metadata.error = QStringLiteral("an EXIF item without its header offset");
      else
        metadata.exif << block;
    }
    metadata.xmp << blocksOf(handle.get(), "mime", "application/rdf+xml", &metadata.error);
  }
  if (!metadata.error.isEmpty())
    qCDebug(lcFormats) << "HEIF metadata of" << path << "read in part:" << metadata.error;
  return metadata;
}

}  // namespace album
