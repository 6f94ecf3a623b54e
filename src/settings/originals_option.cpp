/*
 * Decides whether an album's pages link the original photos, and words the notes and the question
 * about it. Two things decide: the word in the template folder's file and the project's place
 * answer, and either one alone can hold the originals back. originalsNotes combines both with
 * checks on the pictures and returns at most three notes. The question's buttons and the answers
 * they stand for come from one table, by which askAboutPlaces turns the button pressed into an
 * answer.
 */
#include "settings/originals_option.h"

#include <QFile>
#include <iterator>

#include "imagelist/album_paths.h"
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
    // The file is there but cannot be opened: linked keeps its default of true, and the note tells
    // the user so.
    option.note = QStringLiteral("%1 を読めないため、元の写真へのリンクを書きます").arg(path);
    return option;
  }
  // Only the first 256 bytes count. simplified() turns line breaks and runs of blanks into single
  // spaces and trims the ends, so a file holding an empty line and then "  None please" gives
  // "none".
  const QString word =
      QString::fromLatin1(file.read(256)).simplified().section(u' ', 0, 0).toLower();
  // An empty or blank file gives an empty word, which meets neither branch: the originals stay
  // linked, without a note.
  if (word == kOriginalsHidden)
    option.linked = false;
  else if (!word.isEmpty() && word != u"link")
    option.note = QStringLiteral("%1 の「%2」は分からないため、元の写真へのリンクを書きます "
                                 "(link か none と書いてください)")
                      .arg(path, word);
  return option;
}

namespace {

// The first ten names, and how many more there are.
QString namedFew(const QStringList& names) {
  // Thirteen names give the first ten and then " ほか 3 枚".
  constexpr int kNamed = 10;
  QString text = names.mid(0, kNamed).join(QStringLiteral("、"));
  if (names.size() > kNamed) text += QStringLiteral(" ほか %1 枚").arg(names.size() - kNamed);
  return text;
}

// With the originals held back, a page shows its picture's screen-size copy only, and a picture
// whose format no copy can be written in (a GIF) would stand on its page as a broken picture.
QString uncopiedWarning(const QStringList& names) {
  QStringList uncopied;
  for (const QString& name : names)
    if (copyWriteFormat(name).isEmpty()) uncopied << name;
  if (uncopied.isEmpty()) return {};
  // The first arg() fills %1 (both places) and %2 in one pass, the next ones %3 and %4. The file
  // names go in last, so that a "%1" within a name is not taken for a placeholder.
  return QStringLiteral(
             "%1 に「%2」と書かれているため、ページは画面用の写真だけを表示しますが、画面用の写真"
             "を作れない形式の写真が %3 枚あります: %4。これらのページには写真が表示されません "
             "(JPEG か PNG にするか、%1 を消してください)")
      .arg(kOriginalsFile, kOriginalsHidden)
      .arg(uncopied.size())
      .arg(namedFew(uncopied));
}

// A picture browsers do not show as it is (a HEIC, a TIFF) is shown on its page by its
// screen-size copy alone: without one its page shows no picture.
QString unshownWarning(const QString& images, const QStringList& names) {
  // The copies' folder stands beside the images folder, not in it, and only the folder of the
  // first side length is looked in.
  const QString copies =
      joinPath(GetParentFolderName(images), screenCopiesFolderName(kScreenCopySides[0]));
  QStringList unshown;
  for (const QString& name : names) {
    // Passed over: names that are not plain file names, names already listed, pictures browsers
    // show themselves, and files that are absent. So are formats no copy can be written in, since
    // the warning's advice to make the copies could not help them.
    if (!isPlainFileName(name) || unshown.contains(name) || browsersShow(name) ||
        copyWriteFormat(name).isEmpty() || !FileExists(joinPath(images, name)))
      continue;
    if (!FileExists(joinPath(copies, screenCopyFileName(name)))) unshown << name;
  }
  if (unshown.isEmpty()) return {};
  return QStringLiteral(
             "ブラウザが表示できない形式 (HEIC、TIFFなど) の写真で、画面用の写真がないものが %1 枚"
             "あります: %2。これらのページには写真が表示されません (「サムネイルを作成する」か "
             "--thumbnails で画面用の写真を作ってください。作れなかった写真はその理由が示されます)")
      .arg(unshown.size())
      .arg(namedFew(unshown));
}

}  // namespace

namespace {

// How many originals carry a place, which, and what publishing them as they are tells.
QString placeFacts(const QStringList& withPlace) {
  return QStringLiteral(
             "位置情報 (撮影場所) を含む元の写真が %1 枚あります: %2。ページは元の写真にリンク"
             "しているため、公開すると撮影場所が分かります。サムネイルと画面用の写真には位置情報"
             "は含まれません。")
      .arg(withPlace.size())
      .arg(namedFew(withPlace));
}

struct PlaceButton {
  const char* caption;
  PlaceAnswer answer;
};
// The row order is both the order of the buttons and the index placeAnswerOfButton looks up, so
// moving a whole row keeps the two in step.
const PlaceButton kPlaceButtons[] = {
    {"位置情報を除いて公開する", PlaceAnswer::Cleaned},
    {"元の写真を公開しない", PlaceAnswer::Hidden},
    {"そのまま公開する", PlaceAnswer::AsTaken},
    {"あとで決める", PlaceAnswer::Ask},
};

}  // namespace

QString placeWarning(const QStringList& withPlace) {
  if (withPlace.isEmpty()) return {};
  // arg() applies to the second literal alone, so a "%1" in a photo's name inside placeFacts stays
  // as it is.
  return placeFacts(withPlace) +
         QStringLiteral("元の写真を公開しないには、テンプレートフォルダの %1 に「%2」と書いて"
                        "ください (ページは画面用の写真だけにリンクし、元の写真はimagesフォルダに"
                        "残ります)")
             .arg(kOriginalsFile, kOriginalsHidden);
}

Prompt::Question placeQuestion(const QStringList& withPlace) {
  Prompt::Question question;
  // The choices explained here repeat the captions of kPlaceButtons by hand; a caption changed
  // there must be changed here too.
  question.text =
      placeFacts(withPlace) +
      QStringLiteral(
          "\rこのプロジェクトでは元の写真をどうしますか？\r"
          "・位置情報を除いて公開する: ページは元の写真にリンクし、公開では位置情報・シリアル番号"
          "などを除いたコピーを送ります\r"
          "・元の写真を公開しない: ページは画面用の写真だけにリンクし、元の写真は送りません\r"
          "・そのまま公開する: 撮影したままの元の写真を送ります\r"
          "選んだものはプロジェクトに保存され、次からは尋ねません。");
  for (const PlaceButton& button : kPlaceButtons)
    question.buttons << QString::fromUtf8(button.caption);
  return question;
}

PlaceAnswer placeAnswerOfButton(int button) {
  // Button 1 gives Hidden; -1 or 4 is outside the table and gives Ask, so an index without a row
  // chooses nothing.
  return button >= 0 && button < int(std::size(kPlaceButtons)) ? kPlaceButtons[button].answer
                                                               : PlaceAnswer::Ask;
}

PlaceAnswer askAboutPlaces(Prompt& prompt, const QStringList& withPlace) {
  if (withPlace.isEmpty()) return PlaceAnswer::Ask;
  return placeAnswerOfButton(prompt.ask(placeQuestion(withPlace)).button);
}

bool pagesLinkOriginals(const QString& templateFolder, PlaceAnswer places) {
  // Hidden settles it without reading the file. Cleaned and AsTaken do not override a "none" in
  // the file: the pages then still leave the originals out.
  return places != PlaceAnswer::Hidden && readOriginalsOption(templateFolder).linked;
}

QStringList originalsNotes(const QString& templateFolder, const QString& images,
                           const QStringList& names, PlaceAnswer places) {
  // The lambda holds references to the parameters, which is sound because it is called, at most
  // once, before this call returns.
  return originalsNotes(templateFolder, images, names, places,
                        [&] { return picturesWithPlace(images, names); });
}

QStringList originalsNotes(const QString& templateFolder, const QString& images,
                           const QStringList& names, PlaceAnswer places,
                           const std::function<QStringList()>& withPlace) {
  const OriginalsOption option = readOriginalsOption(templateFolder);
  QStringList notes;
  if (!option.note.isEmpty()) notes << option.note;
  // The same rule as pagesLinkOriginals, and the two must stay alike; the option is read here
  // because its note is needed as well.
  const bool linked = option.linked && places != PlaceAnswer::Hidden;
  QString warning;
  // At most one of the two warnings is given. withPlace() is called only when the originals are
  // linked and the answer is still Ask, so in the other cases no original is read for its place.
  if (!linked)
    warning = uncopiedWarning(names);
  else if (places == PlaceAnswer::Ask)
    warning = placeWarning(withPlace());
  if (!warning.isEmpty()) notes << warning;
  const QString unshown = unshownWarning(images, names);
  if (!unshown.isEmpty()) notes << unshown;
  return notes;
}

}  // namespace album
