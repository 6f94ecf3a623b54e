#include "imagelist/picture_import.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "imagelist/admission.h"
#include "imagelist/entry_names.h"
#include "imagelist/imagelist_log.h"
#include "imagelist/live_photos.h"
#include "platform/file_copy.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/temporary_file.h"
#include "platform/text_file.h"

namespace album {

QString numberedName(const QString& name, int n) {
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString number = QStringLiteral(" (%1)").arg(n);
  // The number goes before the last dot: "a.b.jpg" with 2 gives "a.b (2).jpg". Without a dot, or
  // with only a leading one as in ".cover", it goes at the end, so the name never starts with the
  // number.
  if (dot <= 0) return name + number;
  return name.left(dot) + number + name.mid(dot);
}

QString namesakeQuestion(const QString& name, const QString& freeName) {
  return QStringLiteral(
             "imagesフォルダには、内容の違う「%1」がすでにあります。\r"
             "新しい画像を「%2」として追加しますか？（いいえ: この画像は追加しません）")
      .arg(name, freeName);
}

QString ImportReport::message() const {
  QStringList lines;
  if (noAlbumFolder)
    lines << QStringLiteral(
        "出力フォルダが指定されていないため、画像をimagesフォルダにコピーしていません");
  if (!renamedForList.isEmpty()) {
    lines << QStringLiteral("次の画像は、名前をそのまま一覧に書けないため、別の名前で追加しました:");
    lines << renamedForList;
  }
  if (!failures.isEmpty()) {
    lines << QStringLiteral("次のファイルを追加できませんでした:");
    for (const Status& failure : failures) lines << failure.message();
  }
  if (cancelled()) {
    lines << QStringLiteral("キャンセルしたため、次のファイルは追加していません:");
    lines << notStarted;
  }
  return lines.join(u'\r');
}

PictureImport::PictureImport(AlbumPaths album, QStringList sources)
    : m_album(std::move(album)), m_sources(std::move(sources)) {}

namespace {

const QString kUnlistable = QStringLiteral(
    "この名前は一覧 (設定ファイル) に書けません (改行などの制御文字を含むか、一覧の区切りの行と同じ名前です)");
const QString kNotUtf8 = QStringLiteral(
    "ファイル名に UTF-8 ではないバイトが含まれているため、このファイルを開けません");

// Why the file at path may not come in (admission.h), or nothing when it may.
std::optional<Status> refusal(const QString& path) {
  Status error;
  const int fd = openPlainFile(path, &error, nullptr);
  if (fd < 0) return error;
  QFile content;
  if (!content.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return Status::Error(StatusKind::Other, path, content.errorString());
  }
  const QString why = whyNotAdmitted(content);
  if (why.isEmpty()) return std::nullopt;
  return Status::Error(StatusKind::BadData, path, why);
}

bool isInside(const QString& path, const QString& folder) {
  const QString parent = QFileInfo(GetParentFolderName(path)).canonicalFilePath();
  // canonicalFilePath resolves symbolic links and is empty for a path that does not exist; without
  // the isEmpty test two missing folders would count as the same.
  return !parent.isEmpty() && parent == QFileInfo(folder).canonicalFilePath();
}

bool nameIsFree(const QString& path) { return !FileExists(path) && !FolderExists(path); }

// One file's way into the images folder. Returns false when it was cancelled.
class Arrival {
 public:
  // wanted: the name to come in under when it is not the file's own (a Live Photo's clip
  // following its still's).
  Arrival(const QString& source, const QString& images, Prompt& prompt,
          const std::atomic<bool>& cancel, ImportReport& report, const QString& wanted = {})
      : m_source(source),
        m_original(GetFileName(source)),
        m_name(carriedName(wanted.isEmpty() ? m_original : wanted)),
        m_follows(!wanted.isEmpty()),
        m_images(images),
        m_prompt(prompt),
        m_cancel(cancel),
        m_report(report) {}

  bool bringIn() {
    if (const std::optional<Status> refused = refusal(m_source)) {
      m_report.failures << *refused;
      return true;
    }
    bool asked = false;
    for (int n = 1;; ++n) {
      const QString candidate = n == 1 ? m_name : numberedName(m_name, n);
      const QString target = joinPath(m_images, candidate);
      if (nameIsFree(target)) {
        const CopyResult copy = copyToFreeName(m_source, target, m_cancel, whyNotAdmitted);
        if (copy.outcome == CopyResult::Cancelled) {
          m_report.notStarted << m_name;
          return false;
        }
        if (copy.outcome == CopyResult::Failed) {
          m_report.failures << copy.error;
          return true;
        }
        if (copy.outcome == CopyResult::Copied) {
          ++m_report.copied;
          arrived(candidate);
          return true;
        }
        // Taken meanwhile: look at what stands there now.
      }
      switch (compareWith(target)) {
        case Comparison::Same:
          arrived(candidate);
          return true;
        case Comparison::Unreadable:
          return true;  // the source: the failure is reported
        case Comparison::Different:
          break;
      }
      if (asked) continue;
      asked = true;
      const int free = firstFreeNumber();
      if (free == 0) return true;  // the source could not be read
      if (!m_prompt.askYesNo(namesakeQuestion(m_name, numberedName(m_name, free)))) {
        m_report.leftOut << m_name;
        return true;
      }
      n = free - 1;
    }
  }

 private:
  // Different for a target that is no plain file or cannot be read: it is never written over,
  // so it is as good as another picture. Unreadable only for the source (reported).
  Comparison compareWith(const QString& target) {
    Status error;
    const Comparison c = compareFiles(m_source, target, &error);
    if (c != Comparison::Unreadable) return c;
    // The path in the error tells which of the two files could not be read.
    if (error.path == target) return Comparison::Different;
    m_report.failures << error;
    return c;
  }

  // The first n from 2 whose numbered name is free or holds these bytes already; 0 when the
  // source cannot be read.
  int firstFreeNumber() {
    for (int n = 2;; ++n) {
      const QString target = joinPath(m_images, numberedName(m_name, n));
      if (nameIsFree(target)) return n;
      const Comparison c = compareWith(target);
      if (c == Comparison::Same) return n;
      if (c == Comparison::Unreadable) return 0;
    }
  }

  void arrived(const QString& name) {
    m_report.names << name;
    if (m_follows) {
      if (name != m_original) m_report.renamed << m_original + QStringLiteral(" → ") + name;
    } else if (m_name != m_original)
      m_report.renamedForList << visibleName(m_original) + QStringLiteral(" → ") + name;
    else if (name != m_name)
      m_report.renamed << m_name + QStringLiteral(" → ") + name;
  }

  const QString& m_source;
  const QString m_original;  // the name the picture has where it comes from
  const QString m_name;      // the name it comes in under, before any namesake's number
  const bool m_follows;      // m_name is another file's base name, not the picture's own
  const QString& m_images;
  Prompt& m_prompt;
  const std::atomic<bool>& m_cancel;
  ImportReport& m_report;
};

}  // namespace

ImportReport PictureImport::run(Prompt& prompt, const ImportProgress& progress,
                                const std::atomic<bool>& cancel) const {
  ImportReport report;
  const int total = int(m_sources.size());
  const auto tell = [&](int done) {
    if (progress) progress(done, total, done < total ? GetFileName(m_sources[done]) : QString());
  };
  // A name appended as it is, without a copy: never one the list file cannot carry.
  const auto appendAsItIs = [&report](const QString& source) {
    const QString name = GetFileName(source);
    if (listCanCarry(name))
      report.names << name;
    else
      report.failures << Status::Error(StatusKind::BadData, visibleName(source), kUnlistable);
  };
  if (!m_album.hasAlbumFolder()) {
    report.noAlbumFolder = !m_sources.isEmpty();
    for (const QString& source : m_sources) appendAsItIs(source);
    tell(total);
    return report;
  }
  const QString images = m_album.images();
  if (FolderExists(images)) removeStaleTemporaryFiles(images);
  // A Live Photo's clip comes right after its still, whatever their order among the sources,
  // so that it can follow the name the still arrived under.
  QHash<int, int> joins = liveClipsAmong(m_sources);
  for (auto it = joins.begin(); it != joins.end();)
    it = FolderExists(m_sources[it.key()]) || FolderExists(m_sources[it.value()]) ? joins.erase(it)
                                                                                   : std::next(it);
  QList<int> order;
  order.reserve(total);
  for (int i = 0; i < total; ++i) {
    if (joins.contains(i)) continue;
    order << i;
    for (auto it = joins.cbegin(); it != joins.cend(); ++it)
      if (it.value() == i) order << it.key();
  }
  QHash<int, QString> arrivedAs;  // a still's index → the name it arrived under
  const auto leftFrom = [&](int from) {
    for (int j = from; j < total; ++j) report.notStarted << GetFileName(m_sources[order[j]]);
  };
  for (int done = 0; done < total; ++done) {
    if (progress) progress(done, total, GetFileName(m_sources[order[done]]));
    const int i = order[done];
    const QString& source = m_sources[i];
    const QString name = GetFileName(source);
    if (cancel.load()) {
      leftFrom(done);
      break;
    }
    const qsizetype namesBefore = report.names.size();
    // The base name a Live Photo's clip is to share with its still; empty for any other file.
    const QString stillBase = joins.contains(i) && arrivedAs.contains(joins.value(i))
                                  ? GetBaseName(arrivedAs.value(joins.value(i)))
                                  : QString();
    // A clip that arrived under its still's base name is kept beside it, not listed.
    const auto settle = [&] {
      if (report.names.size() != namesBefore + 1) return;
      if (!stillBase.isEmpty() &&
          GetBaseName(report.names.last()).toCaseFolded() == stillBase.toCaseFolded())
        report.liveClips << report.names.takeLast();
      else
        arrivedAs.insert(i, report.names.last());
    };
    // As the list always took them: a folder by its name; a picture already in place by its own.
    if (FolderExists(source)) {
      appendAsItIs(source);
      continue;
    }
    // The system's name held bytes that are no UTF-8, and its decoded form names no file.
    if (!FileExists(source) && source.contains(QChar::ReplacementCharacter)) {
      report.failures << Status::Error(StatusKind::BadData, source, kNotUtf8);
      continue;
    }
    if (FileExists(source) && isInside(source, images) && listCanCarry(name)) {
      if (const std::optional<Status> refused = refusal(source))
        report.failures << *refused;
      else
        report.names << name;
      settle();
      continue;
    }
    if (!isPlainFileName(name)) {
      report.failures << Status::Error(StatusKind::BadData, source,
                                       QStringLiteral("ファイル名がありません"));
      continue;
    }
    if (!FolderExists(images)) {
      const Status made = CreateFolder(images);
      // Another run bringing pictures into the same album may have made it a moment ago.
      if (!made.ok && !FolderExists(images)) {
        report.failures << Status::Error(
            made.kind, source,
            QStringLiteral("imagesフォルダを作れません (%1)").arg(made.message()));
        continue;
      }
    }
    // A clip that shares its still's base name keeps its own, case and all; one that follows a
    // still renamed for a namesake takes the still's.
    const QString wanted =
        stillBase.isEmpty() || GetBaseName(name).toCaseFolded() == stillBase.toCaseFolded()
            ? QString()
            : stillBase + u'.' + GetExtensionName(name);
    if (!Arrival(source, images, prompt, cancel, report, wanted).bringIn()) {
      leftFrom(done + 1);
      break;
    }
    settle();
  }
  tell(total);
  for (const Status& failure : report.failures)
    qCWarning(lcImageList).noquote() << "picture not brought in:" << failure.path << "-"
                                     << kindName(failure.kind) << "-" << failure.reason;
  return report;
}

}  // namespace album
