// AVIF written through libheif's AV1 encoder, which Qt's image writers do not offer: the modern
// copies of the screen-size copies and thumbnails that browsers fetch instead of the JPEG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace album {

// How an AVIF is encoded: libheif's lossy quality (0 to 100), the AV1 encoder's speed (0
// slowest to 9 fastest), its real-time mode (faster still, a little larger), and its threads:
// one, where every core already encodes a picture of its own. Chroma is subsampled 4:2:0 as a
// JPEG's is.
struct AvifStyle {
  int quality = 60;
  int speed = 9;
  bool realtime = false;
  int threads = 1;
};

// The pixels of `image` as an AVIF file, opaque or with its alpha channel, tagged sRGB. No
// metadata of any kind is written. Nothing, and *error says why, when the encoder is missing
// (a libheif built without AV1 encoding) or refuses. Safe to call from several threads at once.
std::optional<QByteArray> encodeAvif(const QImage& image, AvifStyle style, QString* error);

// Whether this libheif can write AVIF at all.
bool avifEncoderAvailable();

}  // namespace album
