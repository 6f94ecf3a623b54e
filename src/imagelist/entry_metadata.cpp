#include "imagelist/entry_metadata.h"

#include <QFile>
#include <QFileInfo>

#include "clips/clip_facts.h"
#include "formats/heif_brands.h"
#include "formats/heif_metadata.h"

namespace album {

namespace {

// The first box of an ISO or QuickTime file: a clip may start with any of these (an old
// QuickTime writer puts `wide` or `mdat` before the rest).
bool startsLikeAClip(QByteArrayView head) {
  if (head.size() < 8) return false;
  const QByteArrayView type = head.sliced(4, 4);
  return type == "ftyp" || type == "moov" || type == "mdat" || type == "wide" ||
         type == "free" || type == "skip";
}

void addPlaces(const QStringList& keys, PlaceFacts* place) {
  for (const QString& key : keys)
    if (!place->keys.contains(key)) place->keys << key;
}

// The facts of every block together: the first date and camera, every place.
PictureMetadata heifMetadataOf(const QString& path, const HeifMetadata& blocks) {
  PictureMetadata facts;
  const auto add = [&](const PictureMetadata& block) {
    if (facts.dateTaken.isEmpty()) facts.dateTaken = block.dateTaken;
    if (facts.cameraModel.isEmpty()) facts.cameraModel = block.cameraModel;
    addPlaces(block.place.keys, &facts.place);
    if (!block.read.ok) facts.read = Status::Error(block.read.kind, path, block.read.reason);
  };
  for (const QByteArray& exif : blocks.exif) add(parseMetadataBlocks(exif, {}));
  for (const QByteArray& xmp : blocks.xmp) add(parseMetadataBlocks({}, xmp));
  if (!blocks.error.isEmpty()) facts.read = Status::Error(StatusKind::BadData, path, blocks.error);
  return facts;
}

// The form of the file at path, with the clip's facts when it is one (read once for both).
MetadataForm formOf(const QString& path, std::optional<ClipFacts>* clip) {
  if (!QFileInfo(path).isFile()) return MetadataForm::Picture;  // a named pipe would block
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return MetadataForm::Picture;
  const QByteArray head = file.read(64);
  if (heifKindOf(head) != HeifKind::None) return MetadataForm::Heif;
  if (!startsLikeAClip(head) || !file.seek(0)) return MetadataForm::Picture;
  *clip = readClipFacts(file);
  return *clip ? MetadataForm::Clip : MetadataForm::Picture;
}

}  // namespace

MetadataForm metadataFormOf(const QString& path) {
  std::optional<ClipFacts> clip;
  return formOf(path, &clip);
}

PictureMetadata entryMetadataOf(const QString& path) {
  std::optional<ClipFacts> clip;
  switch (formOf(path, &clip)) {
    case MetadataForm::Heif:
      if (const std::optional<HeifMetadata> blocks = readHeifMetadata(path))
        return heifMetadataOf(path, *blocks);
      break;
    case MetadataForm::Clip: {
      PictureMetadata facts;
      addPlaces(clip->placeKeys, &facts.place);
      return facts;
    }
    case MetadataForm::Picture:
      break;
  }
  return readPictureMetadata(path);
}

PlaceFacts placeFactsOf(const QString& path) { return entryMetadataOf(path).place; }

}  // namespace album
