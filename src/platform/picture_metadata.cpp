#include "platform/picture_metadata.h"

#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <optional>
#include <exiv2/exiv2.hpp>

#include "platform/exiv2_setup.h"
#include "platform/file_system.h"
#include "platform/platform_log.h"

namespace album {

namespace {

// "2024:05:03 14:22:10" as the page shows it; cameras without a clock write blanks or zeros.
QString dateText(const std::string& exifDate) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2})[ T](\\d{2}):(\\d{2})"));
  const QRegularExpressionMatch m = form.match(QString::fromStdString(exifDate));
  if (!m.hasMatch() || m.captured(1) == u"0000") return {};
  return QStringLiteral("%1/%2/%3 %4:%5")
      .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
}

// Printable ASCII only: the text goes into pages.
QString plainText(const std::string& bytes) {
  QString out;
  for (char c : bytes)
    if (c >= 0x20 && c < 0x7F) out += QLatin1Char(c);
  return out.trimmed();
}

// A coordinate in the GPS directory, an IPTC or XMP location: each tells where.
bool namesPlace(const std::string& key) {
  static const char* const kPlaceKeys[] = {
      "Exif.GPSInfo.GPSLatitude",      "Exif.GPSInfo.GPSLongitude",
      "Exif.GPSInfo.GPSDestLatitude",  "Exif.GPSInfo.GPSDestLongitude",
      "Xmp.exif.GPSLatitude",          "Xmp.exif.GPSLongitude",
      "Xmp.exif.GPSDestLatitude",      "Xmp.exif.GPSDestLongitude",
      "Iptc.Application2.City",        "Iptc.Application2.SubLocation",
      "Iptc.Application2.ProvinceState", "Iptc.Application2.CountryName",
      "Iptc.Application2.LocationName", "Xmp.photoshop.City",
      "Xmp.photoshop.State",           "Xmp.photoshop.Country",
      "Xmp.iptc.Location",             "Xmp.iptcExt.LocationCreated",
      "Xmp.iptcExt.LocationShown",
  };
  for (const char* place : kPlaceKeys) {
    const std::string_view p(place);
    // XMP structures name their fields below the key: "Xmp.iptcExt.LocationShown[1]/…".
    if (key.compare(0, p.size(), p) == 0 &&
        (key.size() == p.size() || key[p.size()] == '[' || key[p.size()] == '/'))
      return true;
  }
  return false;
}

template <typename Data>
void collectPlaces(const Data& data, QStringList* keys) {
  for (const auto& datum : data) {
    const std::string key = datum.key();
    if (namesPlace(key) && datum.size() > 0) {
      const QString k = QString::fromStdString(key);
      if (!keys->contains(k)) keys->append(k);
    }
  }
}

// The first value of an EXIF tag that holds a rational (FNumber, ExposureTime …), or nothing
// when it is missing or of another type: a damaged file may put any type under any tag.
std::optional<Exiv2::Rational> rationalOf(const Exiv2::ExifData& exif, const char* key) {
  const auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() == 0) return std::nullopt;
  if (it->typeId() != Exiv2::unsignedRational && it->typeId() != Exiv2::signedRational)
    return std::nullopt;
  return it->toRational(0);
}

std::optional<long> integerOf(const Exiv2::ExifData& exif, const char* key) {
  const auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() == 0) return std::nullopt;
  if (it->typeId() != Exiv2::unsignedShort && it->typeId() != Exiv2::unsignedLong)
    return std::nullopt;
  return it->toLong(0);
}

QString textOf(const Exiv2::ExifData& exif, const char* key) {
  const auto it = exif.findKey(Exiv2::ExifKey(key));
  return it == exif.end() ? QString() : plainText(it->toString());
}

// A text the header may make as long as it likes, kept to what a line of a page can show.
QString shortened(QString text) {
  constexpr qsizetype kLongest = 100;
  if (text.size() > kLongest) text = text.left(kLongest).trimmed();
  return text;
}

// An APEX value (ApertureValue, ShutterSpeedValue) as the rational its tag would say it in.
std::optional<Exiv2::Rational> fromApex(std::optional<Exiv2::Rational> apex, bool aperture) {
  if (!apex || apex->second == 0) return std::nullopt;
  const double v = double(apex->first) / apex->second;
  if (!(v > -32 && v < 32)) return std::nullopt;
  // Aperture: f = 2^(Av/2); exposure time: t = 2^(-Tv). In thousandths, as exact as a page needs.
  const double value = aperture ? std::pow(2.0, v / 2) : std::pow(2.0, -v);
  if (!(value < 2e6)) return std::nullopt;
  return Exiv2::Rational(int32_t(std::lround(value * 1000)), 1000);
}

ShotFacts shotOf(const Exiv2::ExifData& exif) {
  ShotFacts shot;
  shot.make = shortened(textOf(exif, "Exif.Image.Make"));
  shot.lens = shortened(textOf(exif, "Exif.Photo.LensModel"));
  const auto text = [](std::optional<Exiv2::Rational> r, QString (*format)(qint64, qint64)) {
    return r ? format(r->first, r->second) : QString();
  };
  shot.focalLength = text(rationalOf(exif, "Exif.Photo.FocalLength"), focalLengthText);
  auto aperture = rationalOf(exif, "Exif.Photo.FNumber");
  if (!aperture) aperture = fromApex(rationalOf(exif, "Exif.Photo.ApertureValue"), true);
  shot.aperture = text(aperture, apertureText);
  auto exposure = rationalOf(exif, "Exif.Photo.ExposureTime");
  if (!exposure) exposure = fromApex(rationalOf(exif, "Exif.Photo.ShutterSpeedValue"), false);
  shot.exposure = text(exposure, exposureText);
  if (const auto iso = integerOf(exif, "Exif.Photo.ISOSpeedRatings")) shot.iso = isoText(*iso);
  return shot;
}

PictureMetadata factsOf(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp,
                        const Exiv2::IptcData& iptc) {
  PictureMetadata facts;
  const auto date = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
  if (date != exif.end()) facts.dateTaken = dateText(date->toString());
  const auto model = exif.findKey(Exiv2::ExifKey("Exif.Image.Model"));
  if (model != exif.end()) facts.cameraModel = plainText(model->toString());
  facts.shot = shotOf(exif);
  collectPlaces(exif, &facts.place.keys);
  collectPlaces(xmp, &facts.place.keys);
  collectPlaces(iptc, &facts.place.keys);
  return facts;
}

PictureMetadata factsOf(Exiv2::Image& image) {
  image.readMetadata();
  return factsOf(image.exifData(), image.xmpData(), image.iptcData());
}

// exiv2 reports a damaged or unknown file by throwing; here it becomes the empty facts.
template <typename Open>
PictureMetadata readWith(const QString& name, Open open) {
  setUpExiv2();
  QString reason;
  try {
    Exiv2::Image::AutoPtr image = open();
    if (!image.get())
      reason = QStringLiteral("unknown format");
    else if (!exiv2ReadsSafely(image->imageType()))
      reason = QStringLiteral("not a picture format whose metadata is read (type %1)")
                   .arg(image->imageType());
    else
      return factsOf(*image);
  } catch (const std::exception& e) {  // Exiv2::AnyError, and a length a damaged file gives
    reason = QString::fromLocal8Bit(e.what());
  }
  qCDebug(lcPlatform) << "no metadata read from" << name << ":" << reason;
  PictureMetadata none;
  none.read = Status::Error(StatusKind::BadData, name, reason);
  return none;
}

}  // namespace

PictureMetadata readPictureMetadata(const QString& path) {
  if (!FileExists(path)) {  // a named pipe would block the read
    PictureMetadata none;
    none.read = Status::Error(StatusKind::NotFound, path, QStringLiteral("no file"));
    return none;
  }
  return readWith(path, [&] { return Exiv2::ImageFactory::open(exiv2Path(path), false); });
}

PictureMetadata parsePictureMetadata(QByteArrayView bytes) {
  // exiv2 mends some TIFF offsets in the very bytes it reads, though it takes them as const:
  // it reads a copy of its own.
  const QByteArray own = bytes.toByteArray();
  return readWith(QStringLiteral("(memory)"), [&] {
    return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(own.constData()),
                                     long(own.size()));
  });
}

PictureMetadata parseMetadataBlocks(QByteArrayView exifBlock, QByteArrayView xmpPacket) {
  setUpExiv2();
  Exiv2::ExifData exif;
  Exiv2::XmpData xmp;
  QString reason;
  try {
    if (!exifBlock.isEmpty()) {
      QByteArray own = exifBlock.toByteArray();  // as above, exiv2 writes into what it reads
      Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(own.data()),
                                uint32_t(own.size()));
      // decode() says nothing of a block it could not make out; its header decides then.
      if (exif.empty() && !exifBlock.startsWith(QByteArrayView("II*\0", 4)) &&
          !exifBlock.startsWith(QByteArrayView("MM\0*", 4)))
        reason = QStringLiteral("no TIFF header in the EXIF block");
    }
    if (!xmpPacket.isEmpty() &&
        Exiv2::XmpParser::decode(xmp, std::string(xmpPacket.data(), size_t(xmpPacket.size()))) !=
            0)
      reason = QStringLiteral("XMP packet not parsed");
  } catch (const std::exception& e) {  // Exiv2::AnyError, and a length a damaged block gives
    reason = QString::fromLocal8Bit(e.what());
  }
  PictureMetadata facts = factsOf(exif, xmp, Exiv2::IptcData());
  if (!reason.isEmpty()) {
    qCDebug(lcPlatform) << "metadata block not read:" << reason;
    facts.read = Status::Error(StatusKind::BadData, QStringLiteral("(metadata block)"), reason);
  }
  return facts;
}

}  // namespace album
