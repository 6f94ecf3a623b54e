// What one generation run leaves for the next, in a small file of the user's cache folder (so
// that the album folder holds nothing the user did not make, and nothing is published): each picture's header facts with the identity of the
// file they were read from, and each image page's digest (of its template and of every value
// put into it) with the identity of the file written. A rerun takes the facts while the
// picture is the same file, and leaves a page unmade while its digest and its file are the
// ones recorded: an unchanged album costs a look-up per file.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

#include "generate/album_survey.h"
#include "generate/substitution.h"
#include "platform/file_identity.h"
#include "platform/status.h"

namespace album {

struct RecordedPage {
  QByteArray digest;
  FileIdentity identity;
  bool operator==(const RecordedPage&) const = default;
};

struct RunRecord {
  EarlierFacts pictures;
  QHash<QString, RecordedPage> pages;  // by the page's file name

  // The record of the output folder (a full path), "" when there is no cache folder.
  static QString pathFor(const QString& outputFolder);
  // The record at path; empty when there is none or it cannot be read (or is of another form).
  static RunRecord load(const QString& path);
  // Replaced atomically.
  Status save(const QString& path) const;
};

// What an image page is made from: the template's text and every step, token and value.
QByteArray pageDigest(const QByteArray& templateDigest, const std::vector<Replacement>& steps);
QByteArray templateDigest(const QString& templateText);

}  // namespace album
