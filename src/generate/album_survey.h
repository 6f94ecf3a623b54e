// What a run knows of the album's files, looked up once for the whole run: which copies and web
// copies lie in their folders (each folder read in one pass), and each picture's identity and
// header facts. The pages of a picture and of its two neighbours all ask after the same files;
// asked here, each file costs the run one look-up instead of one per page that names it.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "imagelist/album_paths.h"
#include "imagelist/picture_facts.h"
#include "platform/file_identity.h"

namespace album {

// A picture as the run found it.
struct SurveyedPicture {
  FileIdentity identity;
  PictureFacts facts;
  bool factsRead = false;  // whether facts were read at all (a run that needs none leaves them)
};

// Facts read by an earlier run, by picture name: taken again while the file's identity is
// the one they were read from.
using EarlierFacts = QHash<QString, SurveyedPicture>;

class AlbumSurvey {
 public:
  AlbumSurvey() = default;
  // Reads the folders of paths that pages name files in, and looks up each picture of
  // `pictures` in images. With readFacts, the header facts of each (clips aside) are read on
  // several threads, or taken from earlier where its identity is unchanged.
  AlbumSurvey(const AlbumPaths& paths, const QStringList& pictures, bool readFacts,
              const EarlierFacts& earlier = {});

  // Whether the regular file `name` lies in folder: from the folder's listing when the survey
  // read that folder, else looked up now.
  bool fileExists(const QString& folder, const QString& name) const;
  // The picture of that name as found, or none when it is missing (or was not surveyed).
  const SurveyedPicture* picture(const QString& name) const;
  // The pictures of names whose files tell where they were taken, each once in the order given,
  // as picturesWithPlace finds them: from the facts the survey holds, and from the file itself
  // where it holds none (a clip, a header it could not read, a survey without facts).
  QStringList picturesWithPlace(const QStringList& names) const;
  // Every picture found, to be kept for the next run.
  const EarlierFacts& pictures() const { return m_pictures; }
  // Pictures whose header this survey read (not taken from an earlier run).
  int headersRead() const { return m_headersRead; }

 private:
  QString m_images;  // the images folder, "" when the survey read no folder
  QHash<QString, QSet<QString>> m_listings;  // folder → its regular files
  EarlierFacts m_pictures;
  int m_headersRead = 0;
};

}  // namespace album
