// Live Photos: a phone's still and the short clip it took with it, written side by side under
// one base name (IMG_0200.HEIC and IMG_0200.MOV). Brought in together they are one entry, the
// still; the clip is kept beside it in images and its page may play it.
//
// The pairing is never written down: the project file keeps the list as it always did. It is
// read from the images folder instead: a still's clip is a clip of its base name there that is
// no entry of the list itself. Base names are compared without regard to case, as a file system
// that ignores case (a memory card, the web host) would take the two pages for one.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace album {

// Whether a name is that of a still a phone pairs with a clip (HEIC, HEIF, JPG, JPEG, any case),
// and of the clip it pairs it with (MOV or MP4, any case). By the name alone: what came into the
// album came in by its content.
bool isLiveStillName(QStringView name);
bool isLiveClipName(QStringView name);

// Among files brought in together (paths or names, in their order), the clips that join a still:
// for each such clip's index, the index of its still. A still takes the first clip of its base
// name, a clip the first still; what finds no partner is left out.
QHash<int, int> liveClipsAmong(const QStringList& files);

// The stills of a list and the clips kept beside them, read from the images folder once.
class LivePhotos {
 public:
  LivePhotos() = default;
  // images: the album's images folder; entries: the file names of the list's entries (special
  // entries and repeats allowed). A clip that is itself an entry belongs to no still.
  static LivePhotos inFolder(const QString& images, const QStringList& entries);

  // The clip's file name in images for the still entry `still`, or empty. Of several clips of
  // the still's base name, the one whose base name is the still's exactly, then the first by name.
  QString clipOf(const QString& still) const;
  bool isEmpty() const { return m_clips.isEmpty(); }

 private:
  QHash<QString, QStringList> m_clips;  // case-folded base name → the clips, by name
};

}  // namespace album
