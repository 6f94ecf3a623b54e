/*
 * Turns picture facts and page digests into a binary stream and back, and computes those digests.
 * save and load mirror each other: the form number, then a count and entries for the pictures,
 * then the same for the pages, each entry passing through the stream operators below. The stream
 * carries no field names, so a change to one side needs the same change on the other and a new
 * kForm. pageDigest builds on the result of templateDigest, so a template's text need not be
 * hashed again for each page.
 */
#include "generate/run_record.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStandardPaths>

#include "platform/path_names.h"
#include "platform/text_file.h"

namespace album {

namespace {

// Changed whenever what is recorded changes: a record of another form is not read.
constexpr quint32 kForm = 0x46524e32;  // "FRN2"

// The length goes in first so that neighbouring texts cannot run together: "ab" then "c" hashes
// differently from "a" then "bc".
void hashText(QCryptographicHash& hash, const QString& text) {
  const qsizetype size = text.size();
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                              text.size() * qsizetype(sizeof(QChar))));
}

QDataStream& operator<<(QDataStream& out, const FileIdentity& id) {
  return out << id.size << id.modifiedNs << id.changedNs << id.inode << id.device;
}
QDataStream& operator>>(QDataStream& in, FileIdentity& id) {
  return in >> id.size >> id.modifiedNs >> id.changedNs >> id.inode >> id.device;
}

QDataStream& operator<<(QDataStream& out, const PictureFacts& facts) {
  const PictureMetadata& m = facts.metadata;
  const ShotFacts& s = m.shot;
  // A size is written even without an upright value, so that the reader finds the same fields in
  // every entry; the flag tells whether it counts.
  out << bool(facts.upright) << facts.upright.value_or(QSize());
  out << m.dateTaken << m.cameraModel << s.make << s.lens << s.focalLength << s.aperture
      << s.exposure << s.iso << m.place.keys;
  return out << m.read.ok << m.read.path << m.read.reason << qint32(m.read.kind);
}
QDataStream& operator>>(QDataStream& in, PictureFacts& facts) {
  PictureMetadata& m = facts.metadata;
  ShotFacts& s = m.shot;
  bool upright = false;
  QSize size;
  in >> upright >> size;
  facts.upright = upright ? std::optional<QSize>(size) : std::nullopt;
  in >> m.dateTaken >> m.cameraModel >> s.make >> s.lens >> s.focalLength >> s.aperture >>
      s.exposure >> s.iso >> m.place.keys;
  qint32 kind = 0;
  in >> m.read.ok >> m.read.path >> m.read.reason >> kind;
  // Stored as a number, so renumbering StatusKind changes what existing records mean and calls for
  // a new kForm.
  m.read.kind = StatusKind(kind);
  return in;
}

}  // namespace

QString RunRecord::pathFor(const QString& outputFolder) {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty() || outputFolder.isEmpty()) return {};
  const QString folder = cache + QStringLiteral("/fernlightpage/run-records");
  if (!QDir().mkpath(folder)) return {};
  // Hashing gives a file name of 40 hex digits however long the path is; another spelling of the
  // same folder gets another record.
  const QByteArray key =
      QCryptographicHash::hash(QFile::encodeName(outputFolder), QCryptographicHash::Sha1);
  return folder + u'/' + QString::fromLatin1(key.toHex());
}

RunRecord RunRecord::load(const QString& path) {
  RunRecord record;
  if (path.isEmpty()) return record;
  const std::optional<QByteArray> bytes = readFileBytes(path);
  if (!bytes) return record;
  QDataStream in(*bytes);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 form = 0;
  in >> form;
  // On an empty file the read fails and form stays 0, so this returns the empty record too.
  if (form != kForm) return record;
  quint32 pictures = 0;
  in >> pictures;
  // The status check ends the loop at the first failed read, however large a damaged count is.
  for (quint32 i = 0; i < pictures && in.status() == QDataStream::Ok; ++i) {
    QString name;
    SurveyedPicture picture;
    in >> name >> picture.identity >> picture.factsRead >> picture.facts;
    record.pictures.insert(name, picture);
  }
  quint32 pages = 0;
  in >> pages;
  for (quint32 i = 0; i < pages && in.status() == QDataStream::Ok; ++i) {
    QString name;
    RecordedPage page;
    in >> name >> page.digest >> page.identity;
    record.pages.insert(name, page);
  }
  // A record cut short or damaged is no record: every page is made and compared again.
  if (in.status() != QDataStream::Ok) return {};
  return record;
}

Status RunRecord::save(const QString& path) const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Must equal the version set in load, since the encoding of Qt's types depends on it.
  out.setVersion(QDataStream::Qt_6_4);
  out << kForm << quint32(pictures.size());
  for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
    out << it.key() << it->identity << it->factsRead << it->facts;
  out << quint32(pages.size());
  for (auto it = pages.cbegin(); it != pages.cend(); ++it)
    out << it.key() << it->digest << it->identity;
  return writeFileAtomic(path, bytes, WriteMode::SkipIfUnchanged);
}

QByteArray templateDigest(const QString& templateText) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hashText(hash, templateText);
  return hash.result();
}

QByteArray pageDigest(const QByteArray& templateDigest, const std::vector<Replacement>& steps) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(templateDigest);
  // The order of the steps counts: the same steps in another order give another digest.
  for (const Replacement& step : steps) {
    hashText(hash, step.token);
    hashText(hash, step.value);
  }
  return hash.result();
}

}  // namespace album
