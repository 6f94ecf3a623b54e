/*
 * Turns a QImage into the bytes of an AVIF file, all in memory. The encoder converts the pixels to
 * 8-bit RGB or RGBA, copies them into a libheif image, tags its colour, encodes it into a context,
 * and has that context write the file through a callback into a byte array. Context, encoder,
 * image and options go into smart pointers as soon as they exist, so an early return frees them;
 * the colour profile is released by hand. A call builds its own context and encoder and shares no
 * state with others here.
 */
#include "formats/avif_writer.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace album {

namespace {

template <typename T, void (*Free)(T*)>
struct Releaser {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
// heif_image_release takes a const pointer, so its type does not fit the Free parameter; this
// wrapper has the type that does.
void releaseImage(heif_image* image) { heif_image_release(image); }
using ContextPtr = std::unique_ptr<heif_context, Releaser<heif_context, heif_context_free>>;
using EncoderPtr = std::unique_ptr<heif_encoder, Releaser<heif_encoder, heif_encoder_release>>;
using ImagePtr = std::unique_ptr<heif_image, Releaser<heif_image, releaseImage>>;
using OptionsPtr =
    std::unique_ptr<heif_encoding_options,
                    Releaser<heif_encoding_options, heif_encoding_options_free>>;

// The userdata is the array given to heif_context_write; appending keeps the file whole however
// many pieces it comes in.
heif_error appendBytes(heif_context*, const void* data, size_t size, void* userdata) {
  static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
  return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// True means stop. Success leaves *error untouched, and a null `error` is allowed.
bool failed(const heif_error& result, QString* error) {
  if (result.code == heif_error_Ok) return false;
  if (error) *error = QString::fromUtf8(result.message);
  return true;
}

}  // namespace

bool avifEncoderAvailable() {
  const heif_encoder_descriptor* found = nullptr;
  return heif_context_get_encoder_descriptors(nullptr, heif_compression_AV1, nullptr, &found, 1) >
         0;
}

std::optional<QByteArray> encodeAvif(const QImage& image, AvifStyle style, QString* error) {
  if (image.isNull()) {
    if (error) *error = QStringLiteral("empty picture");
    return std::nullopt;
  }
  const bool alpha = image.hasAlphaChannel();
  const QImage pixels =
      image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  ContextPtr context(heif_context_alloc());
  heif_encoder* rawEncoder = nullptr;
  if (failed(heif_context_get_encoder_for_format(context.get(), heif_compression_AV1, &rawEncoder),
             error))
    return std::nullopt;
  EncoderPtr encoder(rawEncoder);
  // The chain stops at the first setting the encoder refuses, so *error holds that one's message.
  if (failed(heif_encoder_set_lossy_quality(encoder.get(), style.quality), error) ||
      failed(heif_encoder_set_parameter_integer(encoder.get(), "speed", style.speed), error) ||
      failed(heif_encoder_set_parameter_integer(encoder.get(), "threads", style.threads),
             error) ||
      failed(heif_encoder_set_parameter_boolean(encoder.get(), "realtime", style.realtime),
             error) ||
      failed(heif_encoder_set_parameter_string(encoder.get(), "chroma", "420"), error))
    return std::nullopt;

  heif_image* rawImage = nullptr;
  if (failed(heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                               &rawImage),
             error))
    return std::nullopt;
  ImagePtr heifImage(rawImage);
  if (failed(heif_image_add_plane(heifImage.get(), heif_channel_interleaved, pixels.width(),
                                  pixels.height(), 8),
             error))
    return std::nullopt;
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(heifImage.get(), heif_channel_interleaved, &stride);
  // Rows are copied one at a time because both sides pad them differently: an RGB row 5 pixels
  // wide holds 15 bytes, but QImage spaces its rows 16 apart.
  const size_t rowBytes = size_t(pixels.width()) * (alpha ? 4 : 3);
  for (int y = 0; y < pixels.height(); ++y)
    std::memcpy(plane + size_t(y) * size_t(stride), pixels.constScanLine(y), rowBytes);

  // sRGB primaries and transfer, the matrix of a JPEG (BT.601), full range: what browsers
  // assume for the copies, which were turned into sRGB before they came here.
  heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
  nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
  nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
  nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
  nclx->full_range_flag = 1;
  // A failure here is carried along instead of returned at once, so that the profile is still
  // freed below.
  const heif_error tagged = heif_image_set_nclx_color_profile(heifImage.get(), nclx);
  OptionsPtr options(heif_encoding_options_alloc());
  options->output_nclx_profile = nclx;
  const heif_error encoded =
      failed(tagged, error) ? tagged
                            : heif_context_encode_image(context.get(), heifImage.get(),
                                                        encoder.get(), options.get(), nullptr);
  // The options only borrow the profile and outlive it, so their pointer is cleared before it is
  // freed.
  options->output_nclx_profile = nullptr;
  heif_nclx_color_profile_free(nclx);
  if (failed(encoded, error)) return std::nullopt;

  QByteArray bytes;
  heif_writer writer{1, &appendBytes};
  if (failed(heif_context_write(context.get(), &writer, &bytes), error)) return std::nullopt;
  return bytes;
}

}  // namespace album
