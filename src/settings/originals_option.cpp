#include "settings/originals_option.h"

#include <QFile>

#include "imagelist/picture_facts.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace album {

const QString kOriginalsFile = QStringLiteral("originals.txt");
const QString kOriginalsHidden = QStringLiteral("none");

OriginalsOption readOriginalsOption(const QString& templateFolder) {
  OriginalsOption option;
  if (templateFolder.isEmpty()) return option;
  const QString path = joinPath(templateFolder, kOriginalsFile);
  if (!FileExists(path)) return option;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    option.note = QStringLiteral("%1 を読めないため、元の写真へのリンクを書きます").arg(path);
    return option;
  }
  const QString word =
      QString::fromLatin1(file.read(256)).simplified().section(u' ', 0, 0).toLower();
  if (word == kOriginalsHidden)
    option.linked = false;
  else if (!word.isEmpty() && word != u"link")
    option.note = QStringLiteral("%1 の「%2」は分からないため、元の写真へのリンクを書きます "
                                 "(link か none と書いてください)")
                      .arg(path, word);
  return option;
}

QString placeWarning(const QStringList& withPlace) {
  if (withPlace.isEmpty()) return {};
  constexpr int kNamed = 10;
  QString names = withPlace.mid(0, kNamed).join(QStringLiteral("、"));
  if (withPlace.size() > kNamed)
    names += QStringLiteral(" ほか %1 枚").arg(withPlace.size() - kNamed);
  return QStringLiteral(
             "位置情報 (撮影場所) を含む元の写真が %1 枚あります: %2。ページは元の写真にリンク"
             "しているため、公開すると撮影場所が分かります。サムネイルと画面用の写真には位置情報"
             "は含まれません。元の写真を公開しないには、テンプレートフォルダの %3 に「%4」と書いて"
             "ください (ページは画面用の写真だけにリンクし、元の写真はimagesフォルダに残ります)")
      .arg(withPlace.size())
      .arg(names, kOriginalsFile, kOriginalsHidden);
}

QStringList originalsNotes(const QString& templateFolder, const QString& images,
                           const QStringList& names) {
  const OriginalsOption option = readOriginalsOption(templateFolder);
  QStringList notes;
  if (!option.note.isEmpty()) notes << option.note;
  if (option.linked) {
    const QString warning = placeWarning(picturesWithPlace(images, names));
    if (!warning.isEmpty()) notes << warning;
  }
  return notes;
}

}  // namespace album
