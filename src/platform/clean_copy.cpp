#include "platform/clean_copy.h"

#include <exception>
#include <exiv2/exiv2.hpp>
#include <string_view>

#include "platform/exiv2_setup.h"
#include "platform/platform_log.h"
#include "platform/text_file.h"

namespace album {

namespace {

// EXIF entries that tell who took the picture with which camera, or where: the rest (date,
// exposure, orientation, the image's own structure) stays.
bool tellsTooMuch(const Exiv2::Exifdatum& datum) {
  static const char* const kKeys[] = {
      "Exif.Image.GPSTag",          "Exif.Photo.MakerNote",        "Exif.Image.DNGPrivateData",
      "Exif.Photo.BodySerialNumber", "Exif.Photo.LensSerialNumber", "Exif.Image.CameraSerialNumber",
      "Exif.Photo.CameraOwnerName", "Exif.Photo.ImageUniqueID",    "Exif.Image.Artist",
      "Exif.Image.XPAuthor",        "Exif.Image.IPTCNAA",          "Exif.Image.XMLPacket",
      "Exif.Image.ImageResources",  "Exif.Image.SubIFDs",
  };
  const std::string key = datum.key();
  for (const char* k : kKeys)
    if (key == k) return true;
  const std::string group = datum.groupName();
  // The maker notes (decoded by exiv2 into groups of their own, "Canon", "Nikon3" …), the GPS
  // directory and the previews: IFD1's thumbnail and the further images of a raw file.
  return group == "GPSInfo" || group == "Thumbnail" || group == "Image2" || group == "Image3" ||
         std::string_view(group).starts_with("SubImage") ||
         Exiv2::ExifTags::isMakerGroup(group);
}

// A PNG without its text chunks: exiv2 keeps those it does not read itself ("Artist",
// "Author", "Comment" …), and what it reads (XMP, IPTC, old EXIF) goes anyway. The chunks are
// walked with every length checked; a PNG that does not walk whole is left as it is, for exiv2
// to refuse.
QByteArray withoutPngText(QByteArrayView png) {
  constexpr qsizetype kSignature = 8;
  QByteArray out(png.first(std::min(kSignature, png.size())).toByteArray());
  qsizetype at = kSignature;
  while (at + 12 <= png.size()) {
    const quint32 length = (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
                           (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
    if (length > quint32(png.size() - at - 12)) return png.toByteArray();
    const QByteArrayView type = png.sliced(at + 4, 4);
    const qsizetype whole = 12 + qsizetype(length);
    if (type != "tEXt" && type != "zTXt" && type != "iTXt") out += png.sliced(at, whole);
    at += whole;
  }
  return at == png.size() ? out : png.toByteArray();
}

// Whether what exiv2 reads of a copy still tells too much: the check that a format whose writer
// keeps a block (a TIFF's XMP tag) never lets it out.
bool stillTells(const QByteArray& bytes) {
  const QByteArray own(bytes.constData(), bytes.size());  // exiv2 writes into what it reads
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
      reinterpret_cast<const Exiv2::byte*>(own.constData()), long(own.size()));
  image->readMetadata();
  if (!image->iptcData().empty() || !image->xmpData().empty()) return true;
  for (const Exiv2::Exifdatum& datum : image->exifData())
    if (tellsTooMuch(datum)) return true;
  return false;
}

// A picture format exiv2 reads in full and writes metadata of; a few bytes too short to tell are none.
bool isKnownWritable(const Exiv2::byte* data, long size) {
  int type = Exiv2::ImageType::none;
  try {
    type = Exiv2::ImageFactory::getType(data, size);
  } catch (const std::exception&) {
    return false;
  }
  return exiv2ReadsSafely(type) &&
         (Exiv2::ImageFactory::checkMode(type, Exiv2::mdExif) == Exiv2::amReadWrite ||
          Exiv2::ImageFactory::checkMode(type, Exiv2::mdXmp) == Exiv2::amReadWrite);
}

// The picture rewritten without what tells too much; empty when it holds none of it.
QByteArray scrubbed(Exiv2::Image& image) {
  image.readMetadata();
  bool changed = !image.iptcData().empty() || !image.xmpData().empty() ||
                 !image.xmpPacket().empty();
  Exiv2::ExifData& exif = image.exifData();
  for (auto it = exif.begin(); it != exif.end();) {
    if (!tellsTooMuch(*it)) {
      ++it;
      continue;
    }
    it = exif.erase(it);
    changed = true;
  }
  if (!changed) return {};
  image.iptcData().clear();
  image.xmpData().clear();
  image.clearXmpPacket();
  image.writeMetadata();
  Exiv2::BasicIo& io = image.io();
  if (io.open() != 0) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
  const long size = io.size();
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  const long read = io.read(reinterpret_cast<Exiv2::byte*>(out.data()), size);
  io.close();
  if (read != size) throw Exiv2::Error(Exiv2::kerInputDataReadFailed);
  return out;
}

}  // namespace

CleanCopy cleanCopyOf(QByteArrayView given, const QString& name) {
  setUpExiv2();
  CleanCopy copy;
  // exiv2 mends some TIFF offsets in the very bytes it reads, though it takes them as const: it
  // reads a copy of its own, and the caller's bytes stay as they were.
  const QByteArray own = given.toByteArray();
  const QByteArrayView picture(own);
  const auto* data = reinterpret_cast<const Exiv2::byte*>(picture.data());
  const long size = long(picture.size());
  QString reason;
  try {
    if (!isKnownWritable(data, size)) return copy;
    const int type = Exiv2::ImageFactory::getType(data, size);
    const QByteArray untexted =
        type == Exiv2::ImageType::png ? withoutPngText(picture) : QByteArray();
    const bool textDropped = !untexted.isEmpty() && untexted.size() != picture.size();
    const QByteArray untextedRead(untexted.constData(), untexted.size());  // as above
    Exiv2::Image::AutoPtr image =
        textDropped ? Exiv2::ImageFactory::open(
                          reinterpret_cast<const Exiv2::byte*>(untextedRead.constData()),
                          long(untextedRead.size()))
                    : Exiv2::ImageFactory::open(data, size);
    if (image.get()) {
      copy.bytes = scrubbed(*image);
      if (copy.bytes.isEmpty() && textDropped) copy.bytes = untexted;
      copy.cleaned = !copy.bytes.isEmpty();
      if (!copy.cleaned || !stillTells(copy.bytes)) return copy;
      copy = CleanCopy{};
      reason = QStringLiteral("this format keeps the metadata when rewritten");
    } else {
      reason = QStringLiteral("unknown format");
    }
  } catch (const std::exception& e) {  // Exiv2::AnyError, and a length a damaged file gives
    reason = QString::fromLocal8Bit(e.what());
  }
  qCDebug(lcPlatform) << "no clean copy of" << name << ":" << reason;
  copy = CleanCopy{};  // a copy that exiv2 cannot read back is no clean copy either
  copy.status = Status::Error(StatusKind::BadData, name,
                              QStringLiteral("位置情報などを除いたコピーを作れません (%1)").arg(reason));
  return copy;
}

bool blocksTellTooMuch(QByteArrayView exif, QByteArrayView xmp) {
  if (!xmp.isEmpty()) return true;
  if (exif.isEmpty()) return false;
  setUpExiv2();
  try {
    Exiv2::ExifData data;
    QByteArray own = exif.toByteArray();  // exiv2 writes into what it decodes
    Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(own.data()),
                              uint32_t(own.size()));
    if (data.empty()) return true;  // nothing made out of a block that is there
    for (const Exiv2::Exifdatum& datum : data)
      if (tellsTooMuch(datum)) return true;
    return false;
  } catch (const std::exception& e) {
    qCDebug(lcPlatform) << "EXIF block not parsed:" << e.what();
    return true;
  }
}

CleanCopy cleanCopyOfFile(const QString& path) {
  Status error;
  const std::optional<QByteArray> bytes = readFileBytes(path, &error);
  if (!bytes) return CleanCopy{error, false, {}};
  return cleanCopyOf(*bytes, path);
}

}  // namespace album
