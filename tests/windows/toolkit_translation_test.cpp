// The toolkit's own texts in the window's language: message-box buttons, the file dialog and
// the colour dialog speak Japanese under the C locale too.
#include "widgets/toolkit_translation.h"

#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>

#include "widgets/file_list_texts.h"
#include "offscreen_test_main.h"

namespace {

// The C locale for the whole run, set before the application object reads it.
const bool kCLocale = [] {
  // The final 1 overwrites a value already in the environment. LC_ALL outranks LANG and the single
  // LC_ variables, so the machine's own locale cannot show through.
  setenv("LC_ALL", "C", 1);
  setenv("LANG", "C", 1);
  // LANGUAGE is a separate list of preferred languages, which the two settings above leave as it
  // was.
  unsetenv("LANGUAGE");
  return true;
}();

// A missing label gives a text with its name instead of a null dereference, so the failed
// comparison says which one was not found.
QString labelText(QWidget* dialog, const char* name) {
  auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
  return label ? label->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

// Gathers the captions from every button box in the dialog. Button order varies with the
// platform's style, so they are sorted by code unit and callers list them that way: "OK" before
// "キャンセル", and "キャンセル" before "開く(&O)".
QStringList buttonTexts(QWidget* dialog) {
  QStringList texts;
  for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons()) texts << b->text();
  texts.sort();
  return texts;
}

}  // namespace

class ToolkitTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void messageBoxButtons_data();
  void messageBoxButtons();
  void fileDialog();
  void fileList_TypesAndDatesInJapanese_data();
  void fileList_TypesAndDatesInJapanese();
  void colourDialog();
};

// Qt Test runs this first and skips the other tests if it fails. They all need the translation
// installed here, and the locale check shows that Japanese texts cannot come from the system's
// locale.
void ToolkitTranslationTest::initTestCase() {
  QVERIFY(kCLocale);
  QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
  QVERIFY2(installToolkitTranslation(*qApp), "qt6-translations-l10n is not installed");
}

void ToolkitTranslationTest::messageBoxButtons_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("text");
  QTest::newRow("OK") << int(QMessageBox::Ok) << "OK";
  QTest::newRow("Yes") << int(QMessageBox::Yes) << "はい(&Y)";
  QTest::newRow("No") << int(QMessageBox::No) << "いいえ(&N)";
}

void ToolkitTranslationTest::messageBoxButtons() {
  QFETCH(int, button);
  QFETCH(QString, text);
  // One box carries the buttons of all rows. button() returns null for one it lacks, so a new row
  // needs its button added here too.
  QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("本文"),
                  QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
}

void ToolkitTranslationTest::fileDialog() {
  QFileDialog dialog;
  // The labels looked up below by object name are children of Qt's own widget dialog; a native one
  // would not have them.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("開く"));
  QCOMPARE(labelText(&dialog, "lookInLabel"), QStringLiteral("アドレス:"));
  QCOMPARE(labelText(&dialog, "fileNameLabel"), QStringLiteral("ファイル名(&N):"));
  QCOMPARE(labelText(&dialog, "fileTypeLabel"), QStringLiteral("ファイルの種類:"));
  QCOMPARE(buttonTexts(&dialog), (QStringList{"キャンセル", "開く(&O)"}));
}

void ToolkitTranslationTest::fileList_TypesAndDatesInJapanese_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QString>("type");
  QTest::newRow("folder") << "写真 😀" << true << "フォルダ";
  QTest::newRow("picture") << "旅.jpg" << false << "JPG ファイル";
  QTest::newRow("project") << "sample.frn" << false << "FRN ファイル";
  QTest::newRow("no extension") << "README" << false << "ファイル";
}

// The list of the file dialog, under the C locale: the type the toolkit would call "Folder" or
// "jpg File", and the date it would write in English.
void ToolkitTranslationTest::fileList_TypesAndDatesInJapanese() {
  QFETCH(QString, name);
  QFETCH(bool, folder);
  QFETCH(QString, type);
  QTemporaryDir dir;
  if (folder) {
    QVERIFY(QDir(dir.path()).mkdir(name));
  } else {
    QFile file(dir.filePath(name));
    // Opening for writing is enough to create the empty file, and it is closed at the end of this
    // block, before the model reads the folder.
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  QFileSystemModel files;
  // The model reads the folder in another thread and reports through the event loop, so the spy is
  // in place before setRootPath starts the reading.
  QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
  const QModelIndex root = files.setRootPath(dir.path());
  QVERIFY(loaded.wait(10000));
  FileListTexts texts;
  texts.setSourceModel(&files);
  const QModelIndex entry = texts.mapFromSource(files.index(dir.filePath(name)));
  QVERIFY(entry.isValid());
  // Columns follow QFileSystemModel: 0 is the name, 2 the type, 3 the modification time.
  QCOMPARE(texts.index(entry.row(), 2, entry.parent()).data().toString(), type);
  // The expected time comes from the file itself, so no clock is involved. Month and day are
  // padded but the hour is not: 9:07, not 09:07.
  const QDateTime modified = QFileInfo(dir.filePath(name)).lastModified();
  QCOMPARE(texts.index(entry.row(), 3, entry.parent()).data().toString(),
           modified.toString(QStringLiteral("yyyy/MM/dd H:mm")));
  QCOMPARE(texts.index(entry.row(), 0, entry.parent()).data().toString(), name);
  Q_UNUSED(root);
}

void ToolkitTranslationTest::colourDialog() {
  QColorDialog dialog;
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("色を選択"));
  QStringList labels;
  // The dialog has other labels as well, so the test looks for two captions among them and prints
  // the whole list on failure.
  for (QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
  QVERIFY2(labels.contains(QStringLiteral("基本カラー(&B)")), qPrintable(labels.join(u' ')));
  QVERIFY2(labels.contains(QStringLiteral("カスタムカラー(&C)")), qPrintable(labels.join(u' ')));
  QCOMPARE(buttonTexts(&dialog), (QStringList{"OK", "キャンセル"}));
}

FERN_OFFSCREEN_TEST_MAIN(ToolkitTranslationTest)
#include "toolkit_translation_test.moc"
