// Clips made at test time by the ffmpeg program, as a phone or a camera would write them: a test
// pattern with sound, a portrait clip stored turned (the display matrix a phone writes), HEVC in
// MOV, a clip that names where it was taken, one that opens black. And what a real reader
// (ffprobe, exiftool) says of a clip the program wrote.
#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace clips_test {

inline bool haveTool(const char* name) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// The program's standard output, empty when it failed (its standard error is then printed).
inline QByteArray run(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return {};
  }
  const QByteArray out = p.readAllStandardOutput();
  return out.isEmpty() ? QByteArray(" ") : out;
}

struct ClipRecipe {
  QSize size{320, 180};
  double seconds = 1;
  QString videoCodec = QStringLiteral("libx264");  // or "libx265" (tagged hvc1), "libvpx-vp9"
  bool sound = true;                                 // AAC sine
  int rotate = 0;                                    // the display matrix, clockwise degrees
  QString location;                                  // "+35.6+139.7/" as a phone writes it
  bool makerTags = false;                            // make, model and serial as an iPhone's
  bool blackStart = false;                           // the first second black (a fade-in)
};

// Writes the clip to path (its extension says the container) and says whether it worked.
inline bool makeClip(const QString& path, const ClipRecipe& r) {
  const QString ffmpeg = QStringLiteral("ffmpeg");
  const QString size = QStringLiteral("%1x%2").arg(r.size.width()).arg(r.size.height());
  const QString seconds = QString::number(r.seconds);
  QStringList a = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, seconds)};
  if (r.sound)
    a << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
      << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds);
  if (r.blackStart)
    a << QStringLiteral("-vf") << QStringLiteral("drawbox=c=black:t=fill:enable='lt(t,1)'");
  a << QStringLiteral("-c:v") << r.videoCodec << QStringLiteral("-pix_fmt")
    << QStringLiteral("yuv420p");
  if (r.videoCodec == u"libx265")
    a << QStringLiteral("-tag:v") << QStringLiteral("hvc1") << QStringLiteral("-x265-params")
      << QStringLiteral("log-level=error");
  if (r.sound) a << QStringLiteral("-c:a") << QStringLiteral("aac");
  // The display matrix and the phone's tags are put in by a second pass that copies the
  // streams: ffmpeg 5.1 honours "rotate" only there.
  const bool tagged = r.rotate != 0 || !r.location.isEmpty() || r.makerTags;
  const QString first = tagged ? path + QStringLiteral(".plain.mp4") : path;
  if (run(ffmpeg, a << first).isEmpty()) return false;
  if (!tagged) return true;
  QStringList b = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                   QStringLiteral("-i"), first, QStringLiteral("-c"), QStringLiteral("copy")};
  if (r.rotate)
    b << QStringLiteral("-metadata:s:v:0") << QStringLiteral("rotate=%1").arg(r.rotate);
  if (!r.location.isEmpty())
    b << QStringLiteral("-metadata") << QStringLiteral("location=") + r.location
      << QStringLiteral("-metadata")
      << QStringLiteral("com.apple.quicktime.location.ISO6709=") + r.location;
  if (r.makerTags)
    b << QStringLiteral("-metadata") << QStringLiteral("com.apple.quicktime.make=Apple")
      << QStringLiteral("-metadata") << QStringLiteral("com.apple.quicktime.model=iPhone 15")
      << QStringLiteral("-metadata")
      << QStringLiteral("com.apple.quicktime.camera.identifier=SERIAL-0042");
  // The QuickTime keys and user data as a phone's MOV holds them.
  b << QStringLiteral("-movflags") << QStringLiteral("use_metadata_tags") << path;
  const bool made = !run(ffmpeg, b).isEmpty();
  QFile::remove(first);
  return made;
}

// What ffprobe says of a clip's first video and audio streams and its container.
struct Probed {
  QString videoCodec, audioCodec;
  QSize coded;
  int rotation = 0;  // the display matrix's, as ffprobe prints it; 0 without one
  double seconds = 0;
};

inline Probed probe(const QString& path) {
  const QByteArray json = run(QStringLiteral("ffprobe"),
                              {QStringLiteral("-v"), QStringLiteral("error"),
                               QStringLiteral("-print_format"), QStringLiteral("json"),
                               QStringLiteral("-show_streams"), QStringLiteral("-show_format"),
                               path});
  Probed p;
  const QJsonObject root = QJsonDocument::fromJson(json).object();
  for (const QJsonValue& s : root.value(QStringLiteral("streams")).toArray()) {
    const QJsonObject o = s.toObject();
    const QString type = o.value(QStringLiteral("codec_type")).toString();
    if (type == u"video" && p.videoCodec.isEmpty()) {
      p.videoCodec = o.value(QStringLiteral("codec_name")).toString();
      p.coded = QSize(o.value(QStringLiteral("width")).toInt(),
                      o.value(QStringLiteral("height")).toInt());
      for (const QJsonValue& side : o.value(QStringLiteral("side_data_list")).toArray())
        if (side.toObject().contains(QStringLiteral("rotation")))
          p.rotation = side.toObject().value(QStringLiteral("rotation")).toInt();
    } else if (type == u"audio" && p.audioCodec.isEmpty()) {
      p.audioCodec = o.value(QStringLiteral("codec_name")).toString();
    }
  }
  p.seconds = root.value(QStringLiteral("format"))
                  .toObject()
                  .value(QStringLiteral("duration"))
                  .toString()
                  .toDouble();
  return p;
}

// exiftool's every tag of the file, one "[Group] Name : value" a line.
inline QString exifTags(const QString& path) {
  return QString::fromUtf8(
      run(QStringLiteral("exiftool"), {QStringLiteral("-a"), QStringLiteral("-G1"), path}));
}

// The top-level boxes of an MP4 in the order ffprobe's demuxer meets them ("ftyp", "moov",
// "mdat" …): whether the index stands before the media.
inline QStringList topLevelBoxes(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("trace"), path});
  p.waitForFinished(60000);
  QStringList boxes;
  static const QRegularExpression box(QStringLiteral("type:'(....)' parent:'root'"));
  for (auto m = box.globalMatch(QString::fromUtf8(p.readAllStandardError())); m.hasNext();)
    boxes << m.next().captured(1);
  return boxes;
}

}  // namespace clips_test
