#include "publish/original_copies.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include "clips/clip_clean_copy.h"
#include "formats/heif_metadata.h"
#include "imagelist/entry_metadata.h"
#include "platform/clean_copy.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "publish/publish_log.h"
#include "publish/publish_record.h"

namespace album {

namespace {

// The marker that an original of this size and time holds nothing to remove.
const QString kAsItIs = QStringLiteral(".as-is");

// A name for each original, size and time: a changed original gets a new copy, and the name
// alone says whether the copy there is still the right one.
QString copyName(const PublishFile& file, const QFileInfo& info) {
  const QByteArray key =
      QCryptographicHash::hash(file.relative.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
  QString name = QString::fromLatin1(key) + u'-' + QString::number(info.size()) + u'-' +
                 QString::number(info.lastModified().toMSecsSinceEpoch());
  const QString suffix = info.suffix().toLower();
  return suffix.isEmpty() ? name : name + u'.' + suffix;
}

// A HEIF's metadata items cannot be rewritten without writing the file anew (libheif writes
// only what it encodes itself, exiv2 reads this container only): one that holds nothing to
// remove goes as it is, any other is refused.
Status heifAsItIs(const QString& path) {
  const std::optional<HeifMetadata> blocks = readHeifMetadata(path);
  if (!blocks || !blocks->error.isEmpty())
    return Status::Error(StatusKind::BadData, path,
                         QStringLiteral("位置情報などを除いたコピーを作れません (メタデータを読めません)"));
  for (const QByteArray& exif : blocks->exif)
    if (blocksTellTooMuch(exif, {}))
      return Status::Error(
          StatusKind::BadData, path,
          QStringLiteral("HEIC・AVIFからは位置情報などを除いたコピーを作れません "
                         "(元の写真を「撮影したまま送る」か、JPEGにして加え直してください)"));
  if (!blocks->xmp.isEmpty())
    return Status::Error(StatusKind::BadData, path,
                         QStringLiteral("HEIC・AVIFからはXMPを除いたコピーを作れません"));
  return Status::Ok();
}

// The clean copy written to `copy`, with *cleaned saying whether there is one (else the original
// holds nothing to remove and goes as it is). Each kind of file has its own way.
Status writeCleanCopy(const QString& original, const QString& copy, bool* cleaned) {
  *cleaned = false;
  switch (metadataFormOf(original)) {
    case MetadataForm::Clip: {
      const Status written = writeCleanClip(original, copy);
      *cleaned = written.ok;
      return written;
    }
    case MetadataForm::Heif:
      return heifAsItIs(original);
    case MetadataForm::Picture:
      break;
  }
  const CleanCopy clean = cleanCopyOfFile(original);
  if (!clean.status.ok || !clean.cleaned) return clean.status;
  *cleaned = true;
  const Status saved = writeFileAtomic(copy, clean.bytes);
  if (saved.ok) return saved;
  qCWarning(lcPublish) << "clean copy not kept:" << saved.message();
  return Status::Error(saved.kind, saved.path,
                       QStringLiteral("位置情報などを除いたコピーを保存できません: ") + saved.message());
}

// The clean copy of one original, or the original itself, or nothing with *failure set.
std::optional<QString> cleanedSource(const PublishFile& file, const QString& cacheFolder,
                                     QSet<QString>* kept, Status* failure) {
  const QFileInfo info(file.local);
  const QString name = copyName(file, info);
  const QString copy = cacheFolder + u'/' + name;
  if (FileExists(copy + kAsItIs)) {
    kept->insert(name + kAsItIs);
    return file.local;
  }
  if (FileExists(copy)) {
    kept->insert(name);
    return copy;
  }
  bool cleaned = false;
  Status made = writeCleanCopy(file.local, copy, &cleaned);
  const QString written = cleaned ? copy : copy + kAsItIs;
  if (made.ok && !cleaned) {
    const Status marked = writeFileAtomic(written, QByteArray());
    if (!marked.ok)
      made = Status::Error(marked.kind, written,
                           QStringLiteral("位置情報などを除いたコピーを保存できません: ") +
                               marked.message());
  }
  QFile stamped(written);
  if (made.ok && cleaned &&
      !(stamped.open(QIODevice::ReadWrite) &&
        stamped.setFileTime(info.lastModified(), QFileDevice::FileModificationTime)))
    made = Status::Error(StatusKind::Other, written,
                         QStringLiteral("位置情報などを除いたコピーを保存できません: ") +
                             stamped.errorString());
  if (!made.ok) {
    if (cleaned) QFile::remove(copy);  // a copy of the wrong time would be taken as right
    *failure = Status::Error(made.kind, file.relative, made.reason);
    return std::nullopt;
  }
  kept->insert(written.section(u'/', -1));
  return cleaned ? copy : file.local;
}

void removeUnkept(const QString& cacheFolder, const QSet<QString>& kept) {
  const QStringList present = QDir(cacheFolder).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : present)
    if (!kept.contains(name)) QFile::remove(cacheFolder + u'/' + name);
}

}  // namespace

bool isOriginal(const PublishFile& file) {
  return file.relative.startsWith(QStringLiteral("images/"));
}

QString cleanCopiesFolder(const PublishRecord& record) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/fernlightpage/clean-originals/") + QFileInfo(record.path()).baseName();
}

std::optional<OriginalsSent> originalsSentFor(PlaceAnswer places) {
  switch (places) {
    case PlaceAnswer::Cleaned: return OriginalsSent::Cleaned;
    case PlaceAnswer::Hidden: return OriginalsSent::None;
    case PlaceAnswer::AsTaken: return OriginalsSent::AsTaken;
    case PlaceAnswer::Ask: break;
  }
  return std::nullopt;
}

PublishSet withOriginalsSent(const PublishSet& set, OriginalsSent how, const QString& cacheFolder) {
  if (how == OriginalsSent::AsTaken) return set;
  PublishSet out = set;
  out.files.clear();
  const bool noFolder = how == OriginalsSent::Cleaned && !QDir().mkpath(cacheFolder);
  if (noFolder) qCWarning(lcPublish) << "no folder for the clean copies:" << cacheFolder;
  QSet<QString> kept;
  for (const PublishFile& f : set.files) {
    if (!isOriginal(f)) {
      out.files << f;
      continue;
    }
    if (how == OriginalsSent::None) {
      out.brokenLinks << Status::Error(
          StatusKind::Other, f.relative,
          QStringLiteral("この公開先には元の写真を送らない設定ですが、ページがリンクしています "
                         "(テンプレートフォルダの originals.txt に「none」と書いて「実行」し直すか、"
                         "元の写真の送り方を変えてください)"));
      continue;
    }
    Status failure = Status::Error(
        StatusKind::Other, f.relative,
        QStringLiteral("位置情報などを除いたコピーのフォルダを作れません: ") + cacheFolder);
    const std::optional<QString> source =
        noFolder ? std::nullopt : cleanedSource(f, cacheFolder, &kept, &failure);
    if (!source) {
      out.unsendable << failure;
      continue;
    }
    PublishFile sent = f;
    sent.local = *source;
    out.files << sent;
  }
  if (how == OriginalsSent::Cleaned && !noFolder) removeUnkept(cacheFolder, kept);
  return out;
}

}  // namespace album
