/*
 * Reads a HEIF or AVIF picture from a QIODevice and decodes it into a QImage. The constructor lets
 * libheif read the device through callbacks, then fills the header or keeps an error text, which
 * colourSpace and decode check first. The header also estimates the decoder's memory, which decode
 * holds against Qt's allocation limit before it starts. The callbacks work on a pointer into the
 * state, so the state and the device must stay in place as long as the libheif context may read.
 */
#include "formats/heif_file.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QPointF>
#include <algorithm>
#include <mutex>

namespace album {

namespace {

QString heifMessage(const heif_error& error) {
  return QString::fromUtf8(error.message ? error.message : "");
}

// Threads opening their first files together wait here until the one initialisation is done.
void initLibheifOnce() {
  static std::once_flag once;
  std::call_once(once, [] { heif_init(nullptr); });
}

// The device as libheif reads it: positions from where the file starts on the device, each
// read seeking first, so that the reader's own moves of the device do not matter.
struct DeviceSource {
  QIODevice* device = nullptr;
  // Device offset at which the file starts; `position` and `size` count from here, not from the
  // device's own start.
  qint64 base = 0;
  qint64 size = 0;
  qint64 position = 0;
};

int64_t sourcePosition(void* userdata) { return static_cast<DeviceSource*>(userdata)->position; }

// Returns 0 for success and 1 for failure, with no partial reads: at position 90 of a 100-byte
// file, a request for 20 bytes fails and the position stays at 90.
int sourceRead(void* data, size_t size, void* userdata) {
  auto* source = static_cast<DeviceSource*>(userdata);
  if (qint64(size) > source->size - source->position) return 1;
  if (!source->device->seek(source->base + source->position)) return 1;
  const qint64 got = source->device->read(static_cast<char*>(data), qint64(size));
  if (got != qint64(size)) return 1;
  source->position += got;
  return 0;
}

// Moves only the recorded position; the device itself is moved by the next read. The end of the
// file is a valid target, one byte further is not.
int sourceSeek(int64_t position, void* userdata) {
  auto* source = static_cast<DeviceSource*>(userdata);
  if (position < 0 || position > source->size) return 1;
  source->position = position;
  return 0;
}

// The file's size is known from the start, so there is never anything to wait for: a target is
// either within it or beyond its end.
heif_reader_grow_status sourceGrow(int64_t target, void* userdata) {
  return target <= static_cast<DeviceSource*>(userdata)->size
             ? heif_reader_grow_status_size_reached
             : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader kDeviceReader = {1, sourcePosition, sourceRead, sourceSeek, sourceGrow};

// Writes *gamma only for the two pure power curves; otherwise the caller's value stands.
QColorSpace::TransferFunction transferOf(heif_transfer_characteristics transfer, float* gamma) {
  switch (transfer) {
    case heif_transfer_characteristic_linear:
      return QColorSpace::TransferFunction::Linear;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
      *gamma = 2.2f;
      return QColorSpace::TransferFunction::Gamma;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
      *gamma = 2.8f;
      return QColorSpace::TransferFunction::Gamma;
    default:
      // sRGB itself, and the video curves (BT.709, BT.601, BT.2020) that cameras encode with
      // and screens show as sRGB. A PQ or HLG picture, narrowed to 8 bits, is shown so too.
      return QColorSpace::TransferFunction::SRgb;
  }
}

// With both primaries and transfer unspecified the result is an invalid colour space, meaning no
// tag; with only the primaries unspecified, sRGB's are taken with the given curve.
QColorSpace nclxColourSpace(const heif_color_profile_nclx& nclx) {
  const bool primariesKnown = nclx.color_primaries != heif_color_primaries_unspecified;
  if (!primariesKnown && nclx.transfer_characteristics == heif_transfer_characteristic_unspecified)
    return {};
  float gamma = 0;
  const QColorSpace::TransferFunction transfer = transferOf(nclx.transfer_characteristics, &gamma);
  if (!primariesKnown || nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5)
    return QColorSpace(QColorSpace::Primaries::SRgb, transfer, gamma);
  if (nclx.color_primaries == heif_color_primaries_SMPTE_EG_432_1)
    return QColorSpace(QColorSpace::Primaries::DciP3D65, transfer, gamma);
  // Any other primaries by the chromaticities libheif worked out for them.
  return QColorSpace(QPointF(nclx.color_primary_white_x, nclx.color_primary_white_y),
                     QPointF(nclx.color_primary_red_x, nclx.color_primary_red_y),
                     QPointF(nclx.color_primary_green_x, nclx.color_primary_green_y),
                     QPointF(nclx.color_primary_blue_x, nclx.color_primary_blue_y), transfer,
                     gamma);
}

}  // namespace

// Both formats take four bytes a pixel, matching the interleaved RGBA that decode asks for; RGBX
// makes Qt ignore the fourth byte of an opaque picture.
QImage::Format HeifHeader::imageFormat() const {
  return hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888;
}

// Estimates the memory needed beyond the finished picture. For an opaque 8-bit 4000×3000 HEIC,
// planes are 36 million bytes and the picture 48 million, so the peak is 84 million and 36 million
// remain, plus 4 MiB and twice the file's size.
qint64 HeifHeader::decoderBytes() const {
  // The decoder's context, its tables and its thread, measured at some 2 MB.
  constexpr qint64 kDecoderStateBytes = qint64(4) << 20;
  const qint64 pixels = qint64(size.width()) * size.height();
  const qint64 sampleBytes = bitsPerSample > 8 ? 2 : 1;
  const qint64 channels = hasAlpha ? 4 : 3;
  const qint64 planes = pixels * channels * sampleBytes;
  // Samples above 8 bits are counted a second time at one byte each, for their 8-bit form.
  const qint64 narrowed = bitsPerSample > 8 ? pixels * channels : 0;
  const qint64 picture = pixels * 4;
  const qint64 frames = kind == HeifKind::Heic ? 0 : 5 * planes;
  const qint64 peak = std::max({frames, 2 * planes, planes + narrowed + picture});
  // The picture is taken off because decode adds it itself; the peak always includes it, so the
  // difference cannot go negative.
  return 2 * fileBytes + kDecoderStateBytes + peak - picture;
}

struct HeifFile::State {
  DeviceSource source;
  QBuffer whole;  // the file, when its device cannot seek
  heif_context* context = nullptr;
  heif_image_handle* handle = nullptr;
  HeifHeader header;
  QString error;

  // The handle goes before the context it came from. Members are destroyed after this body, so the
  // source and buffer still exist while libheif lets go.
  ~State() {
    if (handle) heif_image_handle_release(handle);
    if (context) heif_context_free(context);
  }
};

HeifFile::HeifFile(QIODevice* device) : m_state(std::make_unique<State>()) {
  initLibheifOnce();
  State& s = *m_state;
  if (!device || !device->isReadable()) {
    s.error = QStringLiteral("読み込めない装置です");
    return;
  }
  if (device->isSequential()) {
    // libheif needs to seek, so a sequential device is read to its end into a buffer that lives as
    // long as the state.
    s.whole.setData(device->readAll());
    s.whole.open(QIODevice::ReadOnly);
    device = &s.whole;
  }
  // Starts at the device's current position, so a file that begins partway into a device is read
  // correctly.
  s.source = {device, device->pos(), device->size() - device->pos(), 0};
  // Peeking leaves the device where it was.
  s.header.kind = heifKindOf(device->peek(64));  // the ftyp box with its brands
  s.context = heif_context_alloc();
  // A grid's tiles on the calling thread, not on four of libheif's own: the callers decode one
  // picture a core already, and each tile thread would hold a decoder of its own.
  heif_context_set_max_decoding_threads(s.context, 0);
  heif_error error = heif_context_read_from_reader(s.context, &kDeviceReader, &s.source, nullptr);
  if (error.code == heif_error_Ok)
    error = heif_context_get_primary_image_handle(s.context, &s.handle);
  if (error.code != heif_error_Ok) {
    s.error = heifMessage(error);
    return;
  }
  s.header.size = QSize(heif_image_handle_get_width(s.handle), heif_image_handle_get_height(s.handle));
  s.header.hasAlpha = heif_image_handle_has_alpha_channel(s.handle) != 0;
  const int bits = heif_image_handle_get_luma_bits_per_pixel(s.handle);
  // libheif reports a negative depth when it does not know it; 8 is then assumed, which
  // decoderBytes relies on.
  s.header.bitsPerSample = bits > 0 ? bits : 8;
  s.header.fileBytes = s.source.size;
  if (s.header.size.isEmpty()) s.error = QStringLiteral("画像の大きさがありません");
}

// Defined here because destroying the unique_ptr needs the complete State.
HeifFile::~HeifFile() = default;

// The error text doubles as the validity flag: empty counts as valid.
bool HeifFile::isValid() const { return m_state->error.isEmpty(); }
QString HeifFile::error() const { return m_state->error; }
const HeifHeader& HeifFile::header() const { return m_state->header; }

QColorSpace HeifFile::colourSpace() const {
  if (!isValid()) return {};
  heif_image_handle* handle = m_state->handle;
  switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
      QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), '\0');
      if (icc.isEmpty() ||
          heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
        return {};
      return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
      heif_color_profile_nclx* nclx = nullptr;
      if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return {};
      const QColorSpace space = nclxColourSpace(*nclx);
      // libheif allocated the profile for the caller; nclxColourSpace has copied what it needs by
      // now.
      heif_nclx_color_profile_free(nclx);
      return space;
    }
    default:
      return {};
  }
}

QImage HeifFile::decode(QString* error) const {
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return QImage();
  };
  if (!isValid()) return fail(m_state->error);
  const HeifHeader& header = m_state->header;
  const int limitMegabytes = QImageReader::allocationLimit();
  const qint64 pictureBytes = qint64(header.size.width()) * header.size.height() * 4;
  // A limit of 0 switches the check off. With 128, about 134 million bytes, a 3 MB opaque 8-bit
  // 4000×3000 HEIC needs some 94 million and passes; an AVIF of that size reaches 180 million for
  // its frames alone and is refused.
  if (limitMegabytes > 0 &&
      pictureBytes + header.decoderBytes() > (qint64(limitMegabytes) << 20))
    return fail(QStringLiteral("画像が大きすぎます (%1×%2)")
                    .arg(header.size.width())
                    .arg(header.size.height()));

  heif_decoding_options* options = heif_decoding_options_alloc();
  // Deeper pictures are narrowed to 8 bits, as the four-byte QImage formats require.
  options->convert_hdr_to_8bit = 1;
  heif_image* image = nullptr;
  const heif_error decoded = heif_decode_image(m_state->handle, &image, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGBA, options);
  heif_decoding_options_free(options);
  if (decoded.code != heif_error_Ok || !image)
    return fail(heifMessage(decoded));
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(image, heif_channel_interleaved);
  const int height = heif_image_get_height(image, heif_channel_interleaved);
  // A stride shorter than a row would let QImage read past the rows. Nothing owns the image yet,
  // so it is released by hand.
  if (!plane || width < 1 || height < 1 || stride < width * 4) {
    heif_image_release(image);
    return fail(QStringLiteral("復号した画像が読めません"));
  }
  // The picture stays in libheif's buffer, released with the last image that shares it: no copy
  // of a 12-megapixel picture beside it.
  QImage picture(
      plane, width, height, stride, header.imageFormat(),
      [](void* held) { heif_image_release(static_cast<heif_image*>(held)); }, image);
  // Only tags the picture; no pixel is converted.
  picture.setColorSpace(colourSpace());
  return picture;
}

}  // namespace album
