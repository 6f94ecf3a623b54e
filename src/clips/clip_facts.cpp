#include "clips/clip_facts.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include "platform/path_names.h"

namespace album {

namespace {

// libavformat reads through the device, so that the admission of a dropped file and the facts of
// a file in the album take the same path (and a device that is no file stays untouched by name).
int readPacket(void* opaque, uint8_t* buffer, int size) {
  auto* device = static_cast<QIODevice*>(opaque);
  const qint64 got = device->read(reinterpret_cast<char*>(buffer), size);
  if (got < 0) return AVERROR(EIO);
  if (got == 0) return AVERROR_EOF;
  return int(got);
}

int64_t seekDevice(void* opaque, int64_t offset, int whence) {
  auto* device = static_cast<QIODevice*>(opaque);
  if (whence & AVSEEK_SIZE) return device->size();
  qint64 to = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    case SEEK_CUR: to = device->pos() + offset; break;
    case SEEK_END: to = device->size() + offset; break;
    default: return AVERROR(EINVAL);
  }
  return device->seek(to) ? to : AVERROR(EIO);
}

// The names of the containers clips come in: libavformat's one demuxer for the ISO family.
bool isIsoContainer(const AVInputFormat* format) {
  return format && QByteArray(format->name).split(',').contains("mov");
}

bool isTakenVideoCodec(AVCodecID id) {
  return id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_HEVC || id == AV_CODEC_ID_VP9 ||
         id == AV_CODEC_ID_AV1;
}

// A place in the container's metadata: "location" (and its language forms, "location-eng"), the
// QuickTime key "com.apple.quicktime.location.ISO6709", or the user data's "©xyz" as
// libavformat names it. Each key once, in the order met.
void collectPlaces(const AVDictionary* metadata, QStringList* keys) {
  const AVDictionaryEntry* entry = nullptr;
  while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
    const QByteArray key = QByteArray(entry->key).toLower();
    if ((key.startsWith("location") || key.contains("location.iso6709")) && entry->value &&
        *entry->value && !keys->contains(QLatin1String(entry->key)))
      keys->append(QString::fromUtf8(entry->key));
  }
}

struct FormatContext {
  AVFormatContext* context = nullptr;
  AVIOContext* io = nullptr;
  ~FormatContext() {
    avformat_close_input(&context);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

std::optional<ClipFacts> readFacts(QIODevice& device) {
  // A file that is no clip is an answer here, not a fault for the log: libav's own complaints
  // ("moov atom not found") would fill standard error at every drop of a picture.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_FATAL);
    return true;
  }();
  Q_UNUSED(quiet);
  constexpr int kBufferSize = 64 * 1024;
  FormatContext f;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (!buffer) return std::nullopt;
  f.io = avio_alloc_context(buffer, kBufferSize, 0, &device, readPacket, nullptr, seekDevice);
  if (!f.io) {
    av_free(buffer);
    return std::nullopt;
  }
  f.context = avformat_alloc_context();
  if (!f.context) return std::nullopt;
  f.context->pb = f.io;
  f.context->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Only the ISO family is probed for: a file that merely looks like another container libav
  // knows (an MPEG stream, raw H.264) is no clip here.
  const AVInputFormat* mov = av_find_input_format("mov");
  if (avformat_open_input(&f.context, nullptr, mov, nullptr) < 0) return std::nullopt;
  if (!isIsoContainer(f.context->iformat)) return std::nullopt;
  // The stream parameters stand in the moov box; nothing needs decoding for them.
  if (avformat_find_stream_info(f.context, nullptr) < 0) return std::nullopt;

  ClipFacts facts;
  const int video = av_find_best_stream(f.context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) return std::nullopt;
  const AVStream* stream = f.context->streams[video];
  if (!isTakenVideoCodec(stream->codecpar->codec_id)) return std::nullopt;
  facts.videoCodec = avcodec_get_name(stream->codecpar->codec_id);
  facts.plain420 = stream->codecpar->format == AV_PIX_FMT_YUV420P ||
                   stream->codecpar->format == AV_PIX_FMT_YUVJ420P;
  facts.stored = QSize(stream->codecpar->width, stream->codecpar->height);
  if (facts.stored.isEmpty()) return std::nullopt;
  if (const uint8_t* matrix =
          av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
    // Clockwise, as the ffmpeg program turns a clip it autorotates.
    const double turn = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isnan(turn)) facts.rotation = ((int(std::lround(turn / 90.0)) % 4 + 4) % 4) * 90;
  }
  facts.shown = facts.rotation % 180 ? facts.stored.transposed() : facts.stored;
  const int audio = av_find_best_stream(f.context, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
  if (audio >= 0)
    facts.audioCodec = avcodec_get_name(f.context->streams[audio]->codecpar->codec_id);
  if (f.context->duration > 0) facts.seconds = double(f.context->duration) / AV_TIME_BASE;
  collectPlaces(f.context->metadata, &facts.placeKeys);
  collectPlaces(stream->metadata, &facts.placeKeys);
  facts.hasPlace = !facts.placeKeys.isEmpty();
  return facts;
}

}  // namespace

bool ClipFacts::playsInBrowsers() const {
  return videoCodec == "h264" && plain420 && (audioCodec.isEmpty() || audioCodec == "aac");
}

std::optional<ClipFacts> readClipFacts(QIODevice& content) {
  if (content.isSequential()) return std::nullopt;
  const qint64 at = content.pos();
  std::optional<ClipFacts> facts = readFacts(content);
  content.seek(at);
  return facts;
}

std::optional<ClipFacts> readClipFacts(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return readClipFacts(file);
}

bool isClipName(QStringView name) {
  const QString extension = GetExtensionName(name).toLower();
  return extension == u"mp4" || extension == u"mov" || extension == u"m4v" || extension == u"3gp";
}

QString clipDurationText(double seconds) {
  const long total = std::lround(std::max(0.0, seconds));
  const long h = total / 3600, m = total / 60 % 60, s = total % 60;
  const QString ss = QString::number(s).rightJustified(2, u'0');
  if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(QString::number(m).rightJustified(2, u'0'), ss);
  return QStringLiteral("%1:%2").arg(m).arg(ss);
}

}  // namespace album
