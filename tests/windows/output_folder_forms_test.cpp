// The output folder typed as "html", "./html" or as its absolute path leads every command of the
// window to the same folders: A.D.I. by picture size, the thumbnail box, 実行, the preview and
// the image tidy-up.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main_window_support.h"
#include "imagelist/list_procedures.h"
#include "offscreen_test_main.h"

using namespace album;

class OutputFolderFormsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyCommandFindsTheSameFolders_data();
  void everyCommandFindsTheSameFolders();
};

void OutputFolderFormsTest::everyCommandFindsTheSameFolders_data() {
  QTest::addColumn<QString>("field");  // "" stands for the absolute path of html
  QTest::newRow("relative") << "html";
  QTest::newRow("dot") << "./html";
  QTest::newRow("absolute") << "";
}

void OutputFolderFormsTest::everyCommandFindsTheSameFolders() {
  QFETCH(QString, field);
  AppFolder app;
  app.copyTemplates();
  app.mkdir("html");
  // b.jpg is the one landscape picture; unused.jpg is on no page.
  for (const char* name : {"a.jpg", "c.jpg", "d.jpg", "unused.jpg"})
    app.picture(QStringLiteral("images/") + name, 20, 30);
  app.picture("images/b.jpg", 30, 20);
  SettingsText settings;
  settings.filePath = field.isEmpty() ? app.file("html") : field;
  settings.header = QStringLiteral("t");
  settings.entries = QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
  settings.hvCheck = QStringLiteral("size");
  settings.refresh = QStringLiteral("0");
  app.write("frn.ini", settings.bytes());
  WindowHarness h;
  MainWindow& w = h.open();
  w.show();

  // A.D.I. by size measures the pictures: the landscape one takes a row of its own.
  QTest::mouseClick(control<QPushButton>(w, "cmdADI"), Qt::LeftButton);
  QCOMPARE(h.prompt.messages, QStringList());
  QCOMPARE(entriesOf(w), QStringLiteral("b.jpg D | a.jpg c.jpg | d.jpg"));

  // The thumbnail box finds the picture of the current entry.
  w.imageList().setCurrentIndex(0);
  QVERIFY(control<QLabel>(w, "lblTotalPages")->isVisibleTo(&w));

  // 実行 writes into the folder, and 更新 shows the list page from there.
  QTest::mouseClick(control<QPushButton>(w, "cmdExecute"), Qt::LeftButton);
  QCOMPARE(h.prompt.messages, QStringList());
  for (const char* page : {"a.html", "b.html", "t-index.html", "t-list.html"})
    QVERIFY2(QFile::exists(app.file(QStringLiteral("html/") + page)), page);
  QTest::mouseClick(control<QPushButton>(w, "cmdRefresh"), Qt::LeftButton);
  QVERIFY(listPageSettled(w));
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl().adjusted(QUrl::RemoveFragment),
           QUrl::fromLocalFile(app.file("html/t-list.html")));

  // The tidy-up sets aside the picture no page uses.
  control<QAction>(w, "mnuImageMove")->trigger();
  QCOMPARE(h.prompt.messages, QStringList());
  QCOMPARE(QDir(app.file("images-no_use")).entryList(QDir::Files), QStringList{"unused.jpg"});
  QCOMPARE(QDir(app.file("images")).entryList(QDir::Files).size(), 4);
  h.close();
}

FERN_OFFSCREEN_TEST_MAIN(OutputFolderFormsTest)
#include "output_folder_forms_test.moc"
