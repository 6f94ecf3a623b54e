// The toolkit's own texts in the window's language: message-box buttons, the file dialog and
// the colour dialog speak Japanese under the C locale too.
#include "mainwindow/toolkit_translation.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>

#include "offscreen_test_main.h"

namespace {

// The C locale for the whole run, set before the application object reads it.
const bool kCLocale = [] {
  setenv("LC_ALL", "C", 1);
  setenv("LANG", "C", 1);
  unsetenv("LANGUAGE");
  return true;
}();

QString labelText(QWidget* dialog, const char* name) {
  auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
  return label ? label->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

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
  void colourDialog();
};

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
  QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("本文"),
                  QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
}

void ToolkitTranslationTest::fileDialog() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("開く"));
  QCOMPARE(labelText(&dialog, "lookInLabel"), QStringLiteral("アドレス:"));
  QCOMPARE(labelText(&dialog, "fileNameLabel"), QStringLiteral("ファイル名(&N):"));
  QCOMPARE(labelText(&dialog, "fileTypeLabel"), QStringLiteral("ファイルの種類:"));
  QCOMPARE(buttonTexts(&dialog), (QStringList{"キャンセル", "開く(&O)"}));
}

void ToolkitTranslationTest::colourDialog() {
  QColorDialog dialog;
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("色を選択"));
  QStringList labels;
  for (QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
  QVERIFY2(labels.contains(QStringLiteral("基本カラー(&B)")), qPrintable(labels.join(u' ')));
  QVERIFY2(labels.contains(QStringLiteral("カスタムカラー(&C)")), qPrintable(labels.join(u' ')));
  QCOMPARE(buttonTexts(&dialog), (QStringList{"OK", "キャンセル"}));
}

FERN_OFFSCREEN_TEST_MAIN(ToolkitTranslationTest)
#include "toolkit_translation_test.moc"
