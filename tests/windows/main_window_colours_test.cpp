// The colour fields of MainWindow: the clean-up of typed texts, the buttons that show the texts, the
// colour dialog, and the refresh that ends each event.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "main_window_support.h"
#include "widgets/colour_button.h"
#include "offscreen_test_main.h"

using namespace album;

namespace {

// What the user does: replaces the whole text by pasting.
void pasteOver(QComboBox* field, const QString& text) {
  field->setFocus();
  field->lineEdit()->selectAll();
  // Empty text stands for deleting everything: the Delete key takes the selection away and the
  // clipboard is left alone.
  if (text.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Delete);
    return;
  }
  QApplication::clipboard()->setText(text);
  // One paste swaps the selection for the new text as a single edit, whereas typed keys would each
  // bring a change and a clean-up of their own.
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Moves the cursor to the end without selecting, so that the keys add to the text instead of
// replacing it.
void typeAtEnd(QComboBox* field, const QString& text) {
  field->setFocus();
  field->lineEdit()->end(false);
  QTest::keyClicks(field, text);
}

// A pick from the drop-down list: the text changes without the change handling.
void pickFromList(QComboBox* field, const QString& entry) {
  // The entry is appended even if the list already holds it, so the last index is the one just
  // added. The field gets no focus here: a test about leaving it has to set the focus itself.
  field->addItem(entry);
  field->setCurrentIndex(field->count() - 1);
}

}  // namespace

// QtTest runs init and cleanup around every test and every data row, so each starts from the
// colours of a first start: cmbBGC "#0f00bf" (button 0xBF000F) and cmbTC "#ffffff" (white).
class MainWindowColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void paste_CleansUpAndColours_data();
  void paste_CleansUpAndColours();
  void typingANonDigit_LeavesTextAndButton();
  void deleteAll_BlackThenWhiteOnLeaving();
  void enter_data();
  void enter();
  void typingInOneField_CleansUpTheOther();
  void pickFromList_ReachesTheButtonOnlyByEnterOrLeaving();
  void colourDialog_PickRewritesBothTexts();
  void colourDialog_Cancel_ChangesNothing();
  void change_RefreshesThePreviewInTheOptionsMode();

 private:
  std::unique_ptr<AppFolder> m_app;
  std::unique_ptr<WindowHarness> m_h;
  // Borrowed from m_h: valid only between init and cleanup.
  MainWindow* w = nullptr;
};

void MainWindowColoursTest::init() {
  m_app = std::make_unique<AppFolder>();
  m_h = std::make_unique<WindowHarness>();
  w = &m_h->open();
  w->show();
  w->activateWindow();
  // The focus checks need an active window: hasFocus() is false for a widget in an inactive one.
  QVERIFY(QTest::qWaitForWindowActive(w));
}

// Takes down in the reverse order of init: closing saves the window's state, so the folder has to
// outlast the window.
void MainWindowColoursTest::cleanup() {
  m_h->close();
  m_h.reset();
  m_app.reset();
}

void MainWindowColoursTest::paste_CleansUpAndColours_data() {
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("text");
  QTest::addColumn<uint>("colour");  // the button, red in the lowest byte
  QTest::newRow("digits without #") << "ff0000"
                                    << "#ff0000" << 0x0000FFu;
  QTest::newRow("upper case kept") << "FF0000"
                                   << "#FF0000" << 0x0000FFu;
  QTest::newRow("only seven characters count") << "#ff0000ff"
                                               << "#ff0000" << 0x0000FFu;
  // The cut to seven characters comes before the dropping: "#12 34-56" becomes "#12 34-", then
  // "#1234". Padded to 001234 it has red 00, green 12 and blue 34, which makes 0x341200.
  QTest::newRow("blank and hyphen dropped") << "#12 34-56"
                                            << "#1234" << 0x341200u;
  // Only the conversion pads, the text stays as typed: "#Ab" is read as 0000Ab, so the blue byte
  // alone is set.
  QTest::newRow("short text padded on the left") << "#Ab"
                                                 << "#Ab" << 0xAB0000u;
  // "#1234567" is a change of its own, whose clean-up keeps seven characters: "#123456".
  QTest::newRow("seven digits") << "1234567"
                                << "#123456" << 0x563412u;
}

void MainWindowColoursTest::paste_CleansUpAndColours() {
  QFETCH(QString, pasted);
  QFETCH(QString, text);
  QFETCH(uint, colour);
  pasteOver(control<QComboBox>(*w, "cmbBGC"), pasted);
  QCOMPARE(control<QComboBox>(*w, "cmbBGC")->currentText(), text);
  QCOMPARE(control<ColourButton>(*w, "cmdBGC")->colour(), ColourNumber(colour));
  // The other field is cleaned up too, and keeps its colour.
  QCOMPARE(control<QComboBox>(*w, "cmbTC")->currentText(), QStringLiteral("#ffffff"));
  QCOMPARE(control<ColourButton>(*w, "cmdTC")->colour(), kWhite);
}

void MainWindowColoursTest::typingANonDigit_LeavesTextAndButton() {
  const ColourNumber before = control<ColourButton>(*w, "cmdBGC")->colour();
  // The g lands as the eighth character of "#0f00bfg", past the seven that count.
  typeAtEnd(control<QComboBox>(*w, "cmbBGC"), QStringLiteral("g"));
  QCOMPARE(control<QComboBox>(*w, "cmbBGC")->currentText(), QStringLiteral("#0f00bf"));
  QCOMPARE(control<ColourButton>(*w, "cmdBGC")->colour(), before);
}

// The same text "#" gives two colours: the change handling reads it as 000000, black, and leaving
// the field turns the button white without touching the text.
void MainWindowColoursTest::deleteAll_BlackThenWhiteOnLeaving() {
  pasteOver(control<QComboBox>(*w, "cmbTC"), QString());
  QCOMPARE(control<QComboBox>(*w, "cmbTC")->currentText(), QStringLiteral("#"));
  QCOMPARE(control<ColourButton>(*w, "cmdTC")->colour(), ColourNumber(0));
  QTest::keyClick(control<QComboBox>(*w, "cmbTC"), Qt::Key_Tab);
  QVERIFY(!control<QComboBox>(*w, "cmbTC")->hasFocus());
  QCOMPARE(control<ColourButton>(*w, "cmdTC")->colour(), kWhite);
  QCOMPARE(control<QComboBox>(*w, "cmbTC")->currentText(), QStringLiteral("#"));
}

void MainWindowColoursTest::enter_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<uint>("colour");
  QTest::newRow("# turns white") << "#" << 0xFFFFFFu;
  QTest::newRow("a colour") << "#00ff00" << 0x00FF00u;
  // 0xBF000F is the starting "#0f00bf" with red in the lowest byte.
  QTest::newRow("no colour: the button stays") << "#zz" << 0xBF000Fu;
}

void MainWindowColoursTest::enter() {
  QFETCH(QString, text);
  QFETCH(uint, colour);
  pickFromList(control<QComboBox>(*w, "cmbBGC"), text);
  // The pick must have left the text raw, so that what follows is the work of Enter alone.
  QCOMPARE(control<QComboBox>(*w, "cmbBGC")->currentText(), text);
  QTest::keyClick(control<QComboBox>(*w, "cmbBGC"), Qt::Key_Return);
  QCOMPARE(control<ColourButton>(*w, "cmdBGC")->colour(), ColourNumber(colour));
  // Enter converts; it does not clean up.
  QCOMPARE(control<QComboBox>(*w, "cmbBGC")->currentText(), text);
}

void MainWindowColoursTest::typingInOneField_CleansUpTheOther() {
  // The hyphen stays in cmbBGC until the edit of cmbTC cleans both fields. That edit makes
  // "#ffffff0", which is cut back to "#ffffff".
  pickFromList(control<QComboBox>(*w, "cmbBGC"), QStringLiteral("#0f-0bf"));
  typeAtEnd(control<QComboBox>(*w, "cmbTC"), QStringLiteral("0"));
  QCOMPARE(control<QComboBox>(*w, "cmbBGC")->currentText(), QStringLiteral("#0f0bf"));
  QCOMPARE(control<ColourButton>(*w, "cmdBGC")->colour(), *ColorChange(u"#0f0bf"));
  QCOMPARE(control<QComboBox>(*w, "cmbTC")->currentText(), QStringLiteral("#ffffff"));
}

void MainWindowColoursTest::pickFromList_ReachesTheButtonOnlyByEnterOrLeaving() {
  pickFromList(control<QComboBox>(*w, "cmbTC"), QStringLiteral("#ff0000"));
  QCOMPARE(control<ColourButton>(*w, "cmdTC")->colour(), kWhite);
  // The field must hold the focus before it can lose it; moving on to cmbFree1 is what converts
  // the picked text.
  control<QComboBox>(*w, "cmbTC")->setFocus();
  QVERIFY(control<QComboBox>(*w, "cmbTC")->hasFocus());
  control<QComboBox>(*w, "cmbFree1")->setFocus();
  QCOMPARE(control<ColourButton>(*w, "cmdTC")->colour(), ColourNumber(0x0000FF));
}

void MainWindowColoursTest::colourDialog_PickRewritesBothTexts() {
  // The background button shows "#FFF" as the conversion reads it: 000FFF.
  pasteOver(control<QComboBox>(*w, "cmbBGC"), QStringLiteral("#FFF"));
  QCOMPARE(control<ColourButton>(*w, "cmdBGC")->colour(), ColourNumber(0xFF0F00));
  // The bytes are 18 = 0x12 red, 10 = 0x0a green and 52 = 0x34 blue, hence the text "#120a34"
  // below.
  m_h->picker.answers = {ColourNumber(18 + 256 * 10 + 65536 * 52)};
  QTest::mouseClick(control<ColourButton>(*w, "cmdTC"), Qt::LeftButton);
  QCOMPARE(m_h->picker.calls, 1);
  QCOMPARE(control<QComboBox>(*w, "cmbTC")->currentText(), QStringLiteral("#120a34"));
  QCOMPARE(control<ColourButton>(*w, "cmdTC")->colour(), ColourNumber(18 + 256 * 10 + 65536 * 52));
  // The field that was not picked for is rewritten too, as six lower-case digits of the colour its
  // button already shows.
  QCOMPARE(control<QComboBox>(*w, "cmbBGC")->currentText(), QStringLiteral("#000fff"));
  QCOMPARE(control<ColourButton>(*w, "cmdBGC")->colour(), ColourNumber(0xFF0F00));
  QVERIFY(control<QComboBox>(*w, "cmbFree1")->hasFocus());
}

void MainWindowColoursTest::colourDialog_Cancel_ChangesNothing() {
  // The picked text and the button now disagree (0xBF000F is "#0f00bf"), so a cancel that rewrote
  // the text or converted it would show.
  pickFromList(control<QComboBox>(*w, "cmbBGC"), QStringLiteral("#FFF"));
  m_h->picker.answers = {std::nullopt};
  QTest::mouseClick(control<ColourButton>(*w, "cmdBGC"), Qt::LeftButton);
  QCOMPARE(m_h->picker.calls, 1);
  QCOMPARE(control<QComboBox>(*w, "cmbBGC")->currentText(), QStringLiteral("#FFF"));
  QCOMPARE(control<ColourButton>(*w, "cmdBGC")->colour(), ColourNumber(0xBF000F));
  QCOMPARE(control<QComboBox>(*w, "cmbTC")->currentText(), QStringLiteral("#ffffff"));
  QCOMPARE(control<ColourButton>(*w, "cmdTC")->colour(), kWhite);
  QVERIFY(control<QComboBox>(*w, "cmbFree1")->hasFocus());
}

void MainWindowColoursTest::change_RefreshesThePreviewInTheOptionsMode() {
  m_app->mkdir("html");
  dropOn(control<QPlainTextEdit>(*w, "txtFilePath")->viewport(), fileDrop({m_app->file("html")}));
  control<QLineEdit>(*w, "Text2")->setText(QStringLiteral("c"));
  const QString page = m_app->file("html/c-list.html");
  // Clears whatever the set-up steps may have written or shown, so that a page or an address found
  // later comes from the colour change.
  QFile::remove(page);
  control<QLineEdit>(*w, "txtURL")->clear();

  w->settings().RefreshFlag = QStringLiteral("0");
  // The clean-up drops this eighth character again, so the text ends as it was; with the flag at
  // "0" the edit must leave neither page nor address.
  typeAtEnd(control<QComboBox>(*w, "cmbBGC"), QStringLiteral("0"));
  QVERIFY(!QFile::exists(page));
  QCOMPARE(control<QLineEdit>(*w, "txtURL")->text(), QString());

  w->settings().RefreshFlag = QStringLiteral("1");
  pasteOver(control<QComboBox>(*w, "cmbBGC"), QStringLiteral("#336699"));
  // The page is written off the window's thread, so the test waits for it before looking at the
  // file and the address.
  QVERIFY(listPageSettled(*w));
  QVERIFY(QFile::exists(page));
  QCOMPARE(control<QLineEdit>(*w, "txtURL")->text(), page + u'#');
  // The page carries the new background colour.
  QVERIFY(decodeCp932(m_app->read("html/c-list.html")).contains(QStringLiteral("#336699")));
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowColoursTest)
#include "main_window_colours_test.moc"
