// What a clip is, read from its container's header through libavformat (no frame is decoded):
// its length, its size as shown (the display matrix of a phone's clip applied) and its codecs.
// Clips are the album's second kind of entry: MP4, MOV, M4V and 3GP holding H.264, HEVC, VP9 or
// AV1 video.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace album {

struct ClipFacts {
  double seconds = 0;        // the length, 0 when the container does not say
  QSize stored;              // the frames as coded
  int rotation = 0;          // clockwise quarter turns shown, 0, 90, 180 or 270
  QSize shown;               // stored, exchanged for a quarter turn
  QByteArray videoCodec;     // libavcodec's name: "h264", "hevc", "vp9", "av1"
  QByteArray audioCodec;     // "aac", "opus" …; empty without sound
  bool plain420 = false;     // 8-bit 4:2:0 frames, the only ones every browser decodes
  bool hasPlace = false;     // the container names where it was taken (a location atom)
  QStringList placeKeys;     // the keys that name it, as libavformat names them ("location" …)

  // Whether a browser plays the clip as it is, once in MP4 with its index at the front.
  bool playsInBrowsers() const;
};

// The facts of the clip in content (open for reading, from its start; it must be seekable, as a
// file is), or none when it is no clip the program takes: another container, no video stream, a
// video codec other than the four, or a header that cannot be read. The device's position is
// where it was.
std::optional<ClipFacts> readClipFacts(QIODevice& content);
// The same for a file; none for anything that is no regular file.
std::optional<ClipFacts> readClipFacts(const QString& path);

// Whether a name is that of a clip by its extension (mp4, mov, m4v, 3gp, any case). Only for
// routing an entry that is already in the album (where it came in by its content): the
// thumbnails' run and the pages tell clips from pictures by it without opening the file.
bool isClipName(QStringView name);

// "0:07", "1:02:03": a clip's length for the list, rounded to the second.
QString clipDurationText(double seconds);

}  // namespace album
