// Pictures as a phone or a download gives them, made at test time: HEIC and AVIF through
// libheif's own encoders (turned by the container's irot/imir as an iPhone stores a picture held
// upright, with an ICC profile, with an EXIF block), through the vips program as other software
// writes them, and a TIFF. Header-only, for the album tests, the fuzz seeds and the benchmark.
#pragma once

#include <libheif/heif.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstring>

namespace phone_pictures {

enum class Codec { Hevc, Av1 };

struct HeifShot {
  QImage stored;              // the pixels as stored, before the container's turn
  Codec codec = Codec::Hevc;
  int orientation = 1;        // the turn (numbered as EXIF numbers them) written as irot/imir
  QByteArray icc;             // the colour profile written as `colr` `prof`; empty: none
  QByteArray exif;            // an EXIF block (from its TIFF header on); empty: none
  int quality = 92;
};

inline heif_error writeInto(heif_context*, const void* data, size_t size, void* userdata) {
  static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
  return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

// The file's bytes; empty when libheif refused (its encoder missing).
inline QByteArray heifBytes(const HeifShot& shot) {
  const QImage rgb = shot.stored.convertToFormat(QImage::Format_RGB888);
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  heif_encoding_options* options = heif_encoding_options_alloc();
  QByteArray bytes;
  const auto done = [&] {
    heif_encoding_options_free(options);
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
  };
  const heif_compression_format format =
      shot.codec == Codec::Hevc ? heif_compression_HEVC : heif_compression_AV1;
  if (heif_context_get_encoder_for_format(context, format, &encoder).code != heif_error_Ok)
    return done();
  heif_encoder_set_lossy_quality(encoder, shot.quality);
  const int w = rgb.width(), h = rgb.height();
  if (heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code !=
          heif_error_Ok ||
      heif_image_add_plane(image, heif_channel_interleaved, w, h, 8).code != heif_error_Ok)
    return done();
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  for (int y = 0; y < h; ++y) std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(w) * 3);
  if (!shot.icc.isEmpty())
    heif_image_set_raw_color_profile(image, "prof", shot.icc.constData(), size_t(shot.icc.size()));
  options->image_orientation = heif_orientation(shot.orientation);
  heif_image_handle* handle = nullptr;
  if (heif_context_encode_image(context, image, encoder, options, &handle).code != heif_error_Ok)
    return done();
  if (!shot.exif.isEmpty())
    heif_context_add_exif_metadata(context, handle, shot.exif.constData(), int(shot.exif.size()));
  heif_image_handle_release(handle);
  heif_writer writer{1, writeInto};
  QByteArray written;
  if (heif_context_write(context, &writer, &written).code == heif_error_Ok) bytes = written;
  return done();
}

// The picture stored as it is, no turn, no profile, no EXIF.
inline QByteArray heifBytes(const QImage& stored, Codec codec = Codec::Hevc) {
  HeifShot shot;
  shot.stored = stored;
  shot.codec = codec;
  return heifBytes(shot);
}

// The bytes of `image` in a format Qt writes ("tiff", "bmp", "jpeg" …).
inline QByteArray encoded(const QImage& image, const char* format, int quality = 92) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  return writer.write(image) ? bytes : QByteArray();
}

inline bool hasVips() { return !QStandardPaths::findExecutable(QStringLiteral("vips")).isEmpty(); }

// `vips copy IN OUT`: a ".heic" written with HEVC, an ".avif" with AV1, the EXIF block of IN
// (with its place) kept, as other software writes a phone's formats. False when vips failed.
inline bool vipsCopy(const QString& in, const QString& out) {
  QProcess vips;
  const QString target =
      out.endsWith(QStringLiteral(".heic"), Qt::CaseInsensitive) ? out + "[compression=hevc]" : out;
  vips.start(QStringLiteral("vips"), {QStringLiteral("copy"), in, target});
  return vips.waitForFinished(120000) && vips.exitStatus() == QProcess::NormalExit &&
         vips.exitCode() == 0;
}

}  // namespace phone_pictures
