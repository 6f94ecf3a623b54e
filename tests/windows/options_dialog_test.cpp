// The options dialog driven through its controls.
#include "dialogs/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyleOption>
#include <QtTest>

#include "find_control.h"
#include "imagelist/list_procedures.h"
#include "offscreen_test_main.h"
#include "settings/settings_file.h"
#include "settings/template_folder.h"

using namespace album;

namespace {

// Takes the place of the message boxes and keeps their texts in order, so a test can compare the
// whole list or check that it stayed empty. Statements and questions share that one list, so an
// unexpected question breaks those checks too.
class FakePrompt : public Prompt {
 public:
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString& text) override {
    messages << text;
    return false;
  }
  QStringList messages;
};

// Reads the drop-down entries only. The boxes are editable and may show a text that is not among
// them, so tests check currentText() separately.
QStringList items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// The seven settings as one text, for whole comparisons.
QString describe(const Settings& s) {
  // The flags go in as stored, not as ticked or unticked, so "1.0" and "1" compare as different.
  // After a successful Apply the text reads, for example, "tt9|3|x/|y.html|0|size|0".
  return QStringList{s.TemplatePath, QString::number(s.ThumbnailCount), s.PartsLocation,
                     s.ReturnURL, s.SaveFlag, HVCheckText(s.HVCheck), s.RefreshFlag}
      .join(u'|');
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // QVERIFY returns from this helper alone: the test is marked as failed, but its caller runs on
  // without the file.
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Five images in rows of two: a.jpg b.jpg | c.jpg d.jpg | e.jpg, the second selected.
void fillList(ImageList& list) {
  // The list is a member that outlives a test function, so old rows have to go before new ones are
  // appended.
  list.clear();
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
    appendInRowForm(list, QString::fromLatin1(name), 2);
  // Row 1 is b.jpg in rows of two and in rows of three alike, since the first separator comes
  // after it in both.
  list.setSelected(1, true);
}

// Sends the drag straight to the control instead of through the window. The enter event has to
// come first, because Qt delivers a drop to the widget that accepted the drag. sendEvent returns
// only after handling, so the mime data can live on the stack.
void dropOn(QWidget* target, const QList<QUrl>& urls, const QString& text = {}) {
  QMimeData mime;
  // Sets only what the caller gave, so a text drop carries no list of addresses at all.
  if (!urls.isEmpty()) mime.setUrls(urls);
  if (!text.isEmpty()) mime.setText(text);
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

}  // namespace

// Qt Test runs the private slots in turn, and feeds a slot the rows of the one with the same name
// plus _data. The dialogs work on the members below: a test hands over m_settings and m_list,
// clicks, and then reads in them what was stored. The dialogs are locals of the tests, so they are
// gone before the members are.
class OptionsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void load_data();
  void load();
  void templateList_data();
  void templateList();
  void applyWithMissingTemplateFolder_StoresNothing();
  void rowWidth_data();
  void rowWidth();
  void ok_NewRowWidth_RelaysTheList();
  void applyThenCancel_KeepsWidthButNotRows();
  void closeBoxAndKeys_StoreNothing();
  void dropOfAFolder_data();
  void dropOfAFolder();
  void fixedDesignedSize();
  void designedPlacesAndWholeTexts_data();
  void designedPlacesAndWholeTexts();

 private:
  // Assigning a new folder in init() deletes the previous one with its files, so no template
  // folder made by one test is there for the next.
  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_app;  // the application folder, ending in "/"
  Settings m_settings;
  ImageList m_list;
  FakePrompt m_prompt;
};

// Qt Test calls this before each test function and again before each data row, but not between
// passes of a loop inside a test. It writes no temp-folder.txt, so the template drop-down is empty
// unless a test writes that file.
void OptionsDialogTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  m_app = m_dir->path() + "/";
  QDir(m_app).mkdir(QStringLiteral("tt1-デフォルト"));
  QDir(m_app).mkdir(QStringLiteral("tt2"));
  // The default template folder is the first one made above, so a dialog on untouched settings
  // passes the folder check and a test can provoke a single refusal at a time.
  m_settings = Settings::defaults();
  fillList(m_list);
  m_prompt.messages.clear();
}

// The first three columns are texts as a settings file may hold them, the last three whether the
// matching box is ticked.
void OptionsDialogTest::load_data() {
  QTest::addColumn<QString>("saveFlag");
  QTest::addColumn<QString>("hvCheck");
  QTest::addColumn<QString>("refreshFlag");
  QTest::addColumn<bool>("save");
  QTest::addColumn<bool>("hv");
  QTest::addColumn<bool>("refresh");
  // One row a line reads as the table it is.
  // clang-format off
  QTest::newRow("defaults") << "1" << "name" << "1" << true << true << true;
  QTest::newRow("all off") << "0" << "size" << "0" << false << false << false;
  // The switches are compared as numbers, not as text: " 1" and "1.0" both equal 1 and tick their
  // boxes.
  QTest::newRow("numbers written as text") << " 1" << "name" << "1.0" << true << true << true;
  // A damaged settings file: values neither 0 nor 1 open the dialog with the boxes unticked.
  QTest::newRow("damaged switches") << "2" << "Name" << "abc" << false << false << false;
  // -1 is not zero and still leaves its box unticked: only a value equal to 1 ticks it.
  QTest::newRow("empty switches") << "" << "size" << "-1" << false << false << false;
  // clang-format on
}

// Opens the dialog on the row's settings, checks what the controls show, then presses OK and
// checks what comes back.
void OptionsDialogTest::load() {
  QFETCH(QString, saveFlag);
  QFETCH(QString, hvCheck);
  QFETCH(QString, refreshFlag);
  QFETCH(bool, save);
  QFETCH(bool, hv);
  QFETCH(bool, refresh);
  // A folder that is neither listed nor on disk is still shown as it stands, and opening the
  // dialog gives no message; the folder is checked only when values are to be stored.
  m_settings.TemplatePath = QStringLiteral("tt9-not-in-the-list");
  m_settings.ThumbnailCount = 4;
  m_settings.PartsLocation = QStringLiteral("../parts/");
  m_settings.ReturnURL = QStringLiteral("../../top.html");
  m_settings.SaveFlag = saveFlag;
  // The word is matched with its case: "Name" is not "name" and so means the test by size.
  m_settings.HVCheck = HVCheckFromText(hvCheck);
  m_settings.RefreshFlag = refreshFlag;
  // The file is in code page 932, two bytes for each of these Japanese characters, so the list
  // check below also proves the decoding.
  writeBytes(m_app + "temp-folder.txt", "tt1-\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67\r\ntt2\r\n");

  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(1500, 3000), m_prompt);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("FRN設定"));
  QCOMPARE(control<QComboBox>(dialog, "cmbTempPath")->currentText(),
           QStringLiteral("tt9-not-in-the-list"));
  QCOMPARE(items(control<QComboBox>(dialog, "cmbTempPath")),
           QStringList({"tt1-デフォルト", "tt2"}));
  QCOMPARE(control<QComboBox>(dialog, "cmbThumbCount")->currentText(), QStringLiteral("4"));
  QCOMPARE(items(control<QComboBox>(dialog, "cmbThumbCount")),
           QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  QCOMPARE(control<QLineEdit>(dialog, "txtPartsLoc")->text(), QStringLiteral("../parts/"));
  QCOMPARE(control<QLineEdit>(dialog, "txtReturn")->text(), QStringLiteral("../../top.html"));
  QCOMPARE(control<QCheckBox>(dialog, "chkSave")->isChecked(), save);
  QCOMPARE(control<QCheckBox>(dialog, "chkHVCheck")->isChecked(), hv);
  QCOMPARE(control<QCheckBox>(dialog, "chkRefresh")->isChecked(), refresh);
  // 2000 twips right of and below the main window's corner: (3500, 5000) twips.
  QCOMPARE(dialog.pos(), QPoint(233, 333));
  QVERIFY(m_prompt.messages.isEmpty());

  // OK without a change stores the values as shown: a damaged switch becomes 0, "Name" "size".
  control<QComboBox>(dialog, "cmbTempPath")->setEditText(QStringLiteral("tt2"));
  dialog.show();
  // OK goes through because the template was changed to tt2, which init() made; with the name
  // shown at first the folder check would refuse it.
  QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // The stored text is rebuilt from the tick, so " 1" comes back as "1" and "abc" as "0".
  QCOMPARE(m_settings.SaveFlag, save ? QStringLiteral("1") : QStringLiteral("0"));
  QCOMPARE(m_settings.HVCheck, hv ? LandscapeTest::ByName : LandscapeTest::BySize);
  QCOMPARE(m_settings.RefreshFlag, refresh ? QStringLiteral("1") : QStringLiteral("0"));
}

void OptionsDialogTest::templateList_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QStringList>("expected");
  const QStringList three{"tt1", "tt2", "tt3"};
  // The line end after tt3 closes that line and does not start a fourth, empty entry.
  QTest::newRow("CR LF lines") << QByteArray("tt1\r\ntt2\r\ntt3\r\n") << three;
  // Lines edited on this system end in LF alone: read to the end all the same.
  QTest::newRow("LF lines") << QByteArray("tt1\ntt2\ntt3\n") << three;
  // With LF alone, a reader that skips two characters at each line end would swallow the b and the
  // c.
  QTest::newRow("one-character LF lines") << QByteArray("a\nb\nc\n") << QStringList{"a", "b", "c"};
  QTest::newRow("mixed line ends") << QByteArray("tt1\r\ntt2\ntt3\r\n") << three;
  QTest::newRow("last line without line end") << QByteArray("tt1\r\ntt2\r\ntt3") << three;
  QTest::newRow("empty lines kept")
      << QByteArray("tt1\r\n\r\ntt3\r\n") << QStringList{"tt1", "", "tt3"};
  // No bytes give no entries, not one empty entry.
  QTest::newRow("empty file") << QByteArray() << QStringList();
  QTest::newRow("code page 932") << QByteArray("\x8e\xca\x90\x5e\r\n")  // 写真 (trail byte 0x5E)
                                 << QStringList{"写真"};
}

// Checks the list as the constructor filled it, then that further AddList calls leave it alone.
void OptionsDialogTest::templateList() {
  QFETCH(QByteArray, file);
  QFETCH(QStringList, expected);
  writeBytes(m_app + "temp-folder.txt", file);
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  QCOMPARE(items(control<QComboBox>(dialog, "cmbTempPath")), expected);
  // The shown name comes from the settings. Filling the list must not select its first entry in
  // its place.
  QCOMPARE(control<QComboBox>(dialog, "cmbTempPath")->currentText(),
           QStringLiteral("tt1-デフォルト"));
  // Another file name adds nothing; a missing file neither.
  writeBytes(m_app + "other.txt", file);
  // The list is already filled here, so both calls must neither double the entries nor clear them.
  dialog.AddList(m_app + "other.txt");
  dialog.AddList(m_app + "missing/temp-folder.txt");
  QCOMPARE(items(control<QComboBox>(dialog, "cmbTempPath")), expected);
}

// Changes all seven settings before the first click, so that even a partial store would show in
// describe().
void OptionsDialogTest::applyWithMissingTemplateFolder_StoresNothing() {
  const QString before = describe(m_settings);
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  dialog.show();
  // Typed keys are added to the text already there, so the field is emptied first.
  control<QComboBox>(dialog, "cmbTempPath")->setEditText(QString());
  QTest::keyClicks(control<QComboBox>(dialog, "cmbTempPath")->lineEdit(), QStringLiteral("tt9"));
  control<QComboBox>(dialog, "cmbThumbCount")->setEditText(QStringLiteral("3"));
  control<QLineEdit>(dialog, "txtPartsLoc")->setText(QStringLiteral("x/"));
  control<QLineEdit>(dialog, "txtReturn")->setText(QStringLiteral("y.html"));
  QTest::mouseClick(control<QCheckBox>(dialog, "chkSave"), Qt::LeftButton);
  QTest::mouseClick(control<QCheckBox>(dialog, "chkHVCheck"), Qt::LeftButton);
  QTest::mouseClick(control<QCheckBox>(dialog, "chkRefresh"), Qt::LeftButton);
  // The boxes start ticked by default. A click that missed its box would leave it ticked, and the
  // stored values checked at the end would prove nothing.
  QVERIFY(!control<QCheckBox>(dialog, "chkSave")->isChecked() &&
          !control<QCheckBox>(dialog, "chkHVCheck")->isChecked() &&
          !control<QCheckBox>(dialog, "chkRefresh")->isChecked());

  QTest::mouseClick(control<QPushButton>(dialog, "cmdApply"), Qt::LeftButton);
  QCOMPARE(m_prompt.messages, QStringList{kFolderErrorMessage});
  QCOMPARE(describe(m_settings), before);
  QVERIFY(dialog.isVisible());
  QCOMPARE(control<QComboBox>(dialog, "cmbTempPath")->currentText(),
           QStringLiteral("tt9"));  // values kept

  // OK makes the same check as Apply: a second message, nothing stored, and the dialog stays open
  // instead of closing on a refusal.
  QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  QCOMPARE(m_prompt.messages.size(), 2);
  QCOMPARE(describe(m_settings), before);
  QVERIFY(dialog.isVisible());

  // The folder made, Apply stores all seven, the typed text as it stands.
  QDir(m_app).mkdir(QStringLiteral("tt9"));
  // The folder is looked up anew at each click, so the same dialog accepts the name once the
  // folder exists. The count of messages stays at 2.
  QTest::mouseClick(control<QPushButton>(dialog, "cmdApply"), Qt::LeftButton);
  QCOMPARE(m_prompt.messages.size(), 2);
  QCOMPARE(describe(m_settings), QStringLiteral("tt9|3|x/|y.html|0|size|0"));
  QVERIFY(dialog.isVisible());
}

// 1 and 9 are the outermost widths accepted, 0 and 10 the nearest refused. Since 0 is no valid
// width, it can mark the refused rows.
void OptionsDialogTest::rowWidth_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("stored");  // 0: refused with a message
  QTest::newRow("1") << "1" << 1;
  QTest::newRow("9") << "9" << 9;
  // Blanks around the number are dropped, and 3 is stored.
  QTest::newRow("blanks around") << " 3 " << 3;
  QTest::newRow("0") << "0" << 0;
  QTest::newRow("10") << "10" << 0;
  QTest::newRow("negative") << "-2" << 0;
  // A fraction is refused, not rounded to 2 or 3.
  QTest::newRow("fraction") << "2.5" << 0;
  QTest::newRow("letters") << "abc" << 0;
  // The whole text must be a number; a leading 3 is not enough.
  QTest::newRow("number then letters") << "3x" << 0;
  QTest::newRow("empty") << "" << 0;
}

// A row width that is not a whole number from 1 to 9 is never stored: the list and the list
// page step by it.
void OptionsDialogTest::rowWidth() {
  QFETCH(QString, typed);
  QFETCH(int, stored);
  const QStringList rowsBefore = m_list.entries();
  // Apply and OK must judge the width alike, so both run on the same typed text. init() does not
  // run between the two passes, so settings and messages are reset here.
  for (bool ok : {false, true}) {
    m_settings = Settings::defaults();
    m_prompt.messages.clear();
    OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
    dialog.show();
    control<QComboBox>(dialog, "cmbThumbCount")->setEditText(QString());
    QTest::keyClicks(control<QComboBox>(dialog, "cmbThumbCount")->lineEdit(), typed);
    // A second, valid change shows that a refused width holds back the other values too.
    control<QLineEdit>(dialog, "txtReturn")->setText(QStringLiteral("changed.html"));
    QTest::mouseClick(
        ok ? control<QPushButton>(dialog, "cmdOK") : control<QPushButton>(dialog, "cmdApply"),
        Qt::LeftButton);
    if (stored == 0) {
      QCOMPARE(m_prompt.messages, QStringList{kRowWidthMessage});
      QCOMPARE(describe(m_settings), describe(Settings::defaults()));
      QVERIFY(dialog.isVisible());
      QCOMPARE(m_list.entries(), rowsBefore);
    } else {
      QVERIFY(m_prompt.messages.isEmpty());
      QCOMPARE(m_settings.ThumbnailCount, stored);
      QCOMPARE(m_settings.ReturnURL, QStringLiteral("changed.html"));
      // After an accepted width OK closes the dialog and Apply leaves it open.
      QCOMPARE(dialog.isVisible(), !ok);
    }
    // An accepted OK may have laid the list out in another width, so the rows of two are put back.
    fillList(m_list);
  }
}

// OK does two things with a new width: it stores the number and moves the separators in the list
// to match it.
void OptionsDialogTest::ok_NewRowWidth_RelaysTheList() {
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  dialog.show();
  control<QComboBox>(dialog, "cmbThumbCount")
      ->setCurrentIndex(2);  // "3" picked from the drop-down list
  QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(m_settings.ThumbnailCount, 3);
  // Five images in rows of three give one separator, after c.jpg; no separator follows the
  // unfinished last row.
  QCOMPARE(m_list.entries(),
           QStringList({"a.jpg", "b.jpg", "c.jpg", ImageList::kSeparator, "d.jpg", "e.jpg"}));
  QCOMPARE(m_list.selectedRows(), QList<int>{1});  // the marks travel with the entries
  QVERIFY(m_prompt.messages.isEmpty());
}

// Apply stores the width without touching the rows, and Cancel neither takes the stored width back
// nor lays the list out. Afterwards the settings say 3 while the list still stands in rows of two.
void OptionsDialogTest::applyThenCancel_KeepsWidthButNotRows() {
  const QStringList rows = m_list.entries();
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  dialog.show();
  control<QComboBox>(dialog, "cmbThumbCount")->setCurrentIndex(2);
  QTest::mouseClick(control<QPushButton>(dialog, "cmdApply"), Qt::LeftButton);
  QVERIFY(dialog.isVisible());
  control<QComboBox>(dialog, "cmbThumbCount")->setCurrentIndex(4);  // "5", never applied
  QTest::mouseClick(control<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  // 3 from Apply, not the 5 chosen later: Cancel drops what was changed since.
  QCOMPARE(m_settings.ThumbnailCount, 3);
  QCOMPARE(m_list.entries(), rows);
}

void OptionsDialogTest::closeBoxAndKeys_StoreNothing() {
  const QString before = describe(m_settings);
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  control<QLineEdit>(dialog, "txtReturn")->setFocus();
  // An unsaved change is needed here: without one, a key that stored the values would go
  // unnoticed.
  control<QLineEdit>(dialog, "txtReturn")->setText(QStringLiteral("typed.html"));
  // Neither Enter nor Escape presses a button.
  QTest::keyClick(control<QLineEdit>(dialog, "txtReturn"), Qt::Key_Return);
  // QDialog on its own closes on Escape, so the dialog has to hold that key back.
  QTest::keyClick(control<QLineEdit>(dialog, "txtReturn"), Qt::Key_Escape);
  QVERIFY(dialog.isVisible());
  QCOMPARE(describe(m_settings), before);
  dialog.close();  // the close box
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QCOMPARE(describe(m_settings), before);
  QCOMPARE(m_list.entries(), QStringList({"a.jpg", "b.jpg", ImageList::kSeparator, "c.jpg", "d.jpg",
                                          ImageList::kSeparator, "e.jpg"}));
}

// Only the last part of the dropped path counts, and it must name a folder in the application
// folder. The dropped paths themselves need not exist.
void OptionsDialogTest::dropOfAFolder_data() {
  QTest::addColumn<QStringList>("paths");
  QTest::addColumn<QString>("text");  // of a drop with no file path
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("message");
  QTest::newRow("folder of that name in the application folder")
      << QStringList{"/elsewhere/work/tt2"} << ""
      << "tt2" << false;
  QTest::newRow("trailing separator") << QStringList{"/elsewhere/work/tt2/"} << ""
                                      << "tt2" << false;
  QTest::newRow("no such folder") << QStringList{"/elsewhere/work/tt7"} << ""
                                  << "tt1-デフォルト" << true;
  // The second path names a folder that exists, so the message proves that the first alone
  // decides.
  QTest::newRow("only the first path counts") << QStringList{"/x/tt7", "/x/tt2"} << ""
                                              << "tt1-デフォルト" << true;
  // The text names an existing folder, yet a drop without a file path is ignored without a
  // message.
  QTest::newRow("text only") << QStringList{} << "tt2"
                             << "tt1-デフォルト" << false;
}

void OptionsDialogTest::dropOfAFolder() {
  QFETCH(QStringList, paths);
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QFETCH(bool, message);
  const QString before = describe(m_settings);
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  dialog.show();
  QList<QUrl> urls;
  // fromLocalFile keeps a trailing slash, so the dialog itself has to cope with it to find tt2.
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  dropOn(control<QComboBox>(dialog, "cmbTempPath"), urls, text);
  QCOMPARE(control<QComboBox>(dialog, "cmbTempPath")->currentText(), shown);
  QCOMPARE(m_prompt.messages, message ? QStringList{kFolderErrorMessage} : QStringList());
  QCOMPARE(describe(m_settings), before);  // a drop stores nothing
}

void OptionsDialogTest::fixedDesignedSize() {
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  dialog.show();
  // The client area as designed, 5670 x 3795 twips; dragging the border changes nothing.
  QCOMPARE(dialog.size(), QSize(378, 253));
  // A resize from code is bounded by the same minimum and maximum size as a drag of the border, so
  // it can stand in for one.
  dialog.resize(600, 500);
  QCOMPARE(dialog.size(), QSize(378, 253));
  QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
}

// The field texts repeat the settings made at the start of the test function; change both
// together.
void OptionsDialogTest::designedPlacesAndWholeTexts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("place");   // twips
  QTest::addColumn<QString>("text");  // its caption, or what a field holds here
  // One name serves as the row's title and as the object name looked up, so a failure names the
  // control it is about.
  const auto row = [](const char* name, QRect place, const QString& text) {
    QTest::newRow(name) << QString::fromLatin1(name) << place << text;
  };
  // The texts of the sample album's settings in the fields.
  row("lblTempPath", {600, 50, 2295, 255}, "テンプレートファイルフォルダ");
  // The label above spans 50 to 305 twips and this field starts at 240, so their rectangles
  // overlap by design. Hence the test compares drawn letters, not rectangles, for labels.
  row("cmbTempPath", {600, 240, 4695, 300}, "tt1-デフォルト");
  row("lblThumbCount", {600, 720, 1455, 255}, "サムネイルの列数");
  // Here the overlap is sideways: the label ends at 600 + 1455 = 2055 twips, one pixel past the
  // field's left edge at 2040.
  row("cmbThumbCount", {2040, 600, 615, 300}, "9");
  row("lblPartsLoc", {600, 1130, 3615, 255}, "partsフォルダの場所 (PARTSPARTSを置換)");
  row("txtPartsLoc", {600, 1320, 3375, 270}, "../../parts/");
  row("lblReturn", {600, 1730, 3855, 255}, "Return URL (RETURNRETURNを置換）");
  row("txtReturn", {600, 1920, 3375, 270}, "sample-index.html");
  row("chkSave", {600, 2280, 3375, 255}, "実行時に設定も保存する");
  row("chkHVCheck", {600, 2640, 3495, 255}, "画像の縦横をファイル名で判断する");
  row("chkRefresh", {600, 3000, 3735, 255}, "サムネイルウィンドウの更新を常に行う");
  row("cmdOK", {3000, 3360, 735, 375}, "OK");
  row("cmdCancel", {3840, 3360, 735, 375}, "Cancel");
  row("cmdApply", {4680, 3360, 735, 375}, "適用");
}

namespace {

// Where a control draws its text, in its own coordinates, as its style lays it out, and how
// many pixels it keeps free either side of the text inside that.
struct TextArea {
  QRect rect;
  int sidePad = 0;
};

// Asks the style for the text area of each kind of control, because frames, check marks and button
// edges take room that differs between styles.
TextArea textArea(QWidget* w) {
  QStyle* style = w->style();
  if (auto* c = qobject_cast<QComboBox*>(w)) {  // editable: its edit field draws the text
    const TextArea field = textArea(c->lineEdit());
    // The inner call answers in the edit field's coordinates, so the field's place in the combo
    // box is added.
    return {field.rect.translated(c->lineEdit()->pos()), field.sidePad};
  }
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    QStyleOptionFrame o;
    o.initFrom(e);
    // The style takes the frame width from this option. Left at 0 for a framed field, it would
    // report more room than the text has.
    o.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    const QRect r = style->subElementRect(QStyle::SE_LineEditContents, &o, e);
    return {r.marginsRemoved(e->textMargins()), 2};  // a line edit's own margin either side
  }
  if (auto* b = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    return {style->subElementRect(QStyle::SE_CheckBoxContents, &o, b), 0};
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    return {style->subElementRect(QStyle::SE_PushButtonContents, &o, b), 0};
  }
  return {w->contentsRect(), 0};  // a label
}

// The pixels that part draws of window: where window's picture changes when part is hidden.
QRect inkOf(QWidget* window, QWidget* part) {
  // Grabs the window with and without the part and takes the rectangle around all pixels that
  // differ. Pixels covered by another control do not change and so do not count; a part that draws
  // nothing visible gives an empty rectangle.
  const QImage with = window->grab().toImage();
  part->hide();
  const QImage without = window->grab().toImage();
  part->show();
  QRect ink;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
  return ink;
}

// An unknown kind of control gives an empty text, which fails the comparison, since no row expects
// one.
QString shownText(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  return {};
}

}  // namespace

void OptionsDialogTest::designedPlacesAndWholeTexts() {
  QFETCH(QString, name);
  QFETCH(QRect, place);
  QFETCH(QString, text);
  m_settings.TemplatePath = QStringLiteral("tt1-デフォルト");
  m_settings.ThumbnailCount = 9;
  m_settings.PartsLocation = QStringLiteral("../../parts/");
  m_settings.ReturnURL = QStringLiteral("sample-index.html");
  OptionsDialog dialog(m_settings, m_list, m_app, QPoint(), m_prompt);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* w = control<QWidget>(dialog, name.toLatin1().constData());
  // For cmdOK, 3000, 3360, 735 and 375 twips become 200, 224, 49 and 25 pixels.
  QCOMPARE(w->geometry(), pxRect(place.x(), place.y(), place.width(), place.height()));
  QCOMPARE(shownText(w), text);

  // The text as wide as its letters inside the part of the control that draws it.
  const TextArea area = textArea(w);
  const QFontMetrics fm = w->fontMetrics();
  const int advance = fm.horizontalAdvance(text);
  // The side pad counts twice, once for each end: a line edit area 100 pixels wide leaves 96 for
  // the letters.
  QVERIFY2(advance <= area.rect.width() - 2 * area.sidePad,
           qPrintable(QStringLiteral("text %1 in %2").arg(advance).arg(area.rect.width())));
  if (!qobject_cast<QLabel*>(w)) {
    // A field, check box or button: its whole line, as high as the face makes it.
    QVERIFY2(w->rect().contains(area.rect), qPrintable(name));
    QVERIFY2(fm.height() <= area.rect.height(),
             qPrintable(QStringLiteral("line %1 in %2").arg(fm.height()).arg(area.rect.height())));
    return;
  }
  // A label's last pixels lie under the field designed below it: its letters as drawn are all
  // seen (as many rows and columns of them as the same text drawn alone in the same face), lie
  // inside the label and run into no other control.
  const QRect ink = inkOf(&dialog, w);
  QWidget canvas;
  canvas.resize(400, 40);
  QLabel alone(text, &canvas);
  // The canvas does not have the dialog's font, so the label's own is copied; another face would
  // give another size.
  alone.setFont(w->font());
  alone.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Ample room on all sides, so nothing of this copy is cut off.
  alone.setGeometry(10, 10, 380, 30);
  // Only sizes are compared, as the two labels stand in different places. If the field below hid
  // the lowest row of the letters, the first size would be a row shorter.
  QCOMPARE(ink.size(), inkOf(&canvas, &alone).size());
  QVERIFY2(w->geometry().contains(ink), qPrintable(name));
  // Direct children only, since the parts inside a combo box are placed relative to that box.
  // Windows are left out because their geometry is in screen coordinates.
  for (QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (other != w && !other->isWindow())
      QVERIFY2(!ink.intersects(other->geometry()),
               qPrintable(QStringLiteral("%1 runs into %2").arg(name, other->objectName())));
}

// The test class has Q_OBJECT in a source file, so its moc output is included after it; the slots
// could not be found or linked without that.
FERN_OFFSCREEN_TEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
