// Drops on MainWindow as they come from other programs: a file manager's files (a file list plus
// the same addresses as text), a browser's web addresses, an editor's text, each dragged onto
// every kind of control. A control with a drop handler of its own takes what it handles and
// refuses the rest; every other control passes the drop on to the window, which takes all of
// them and refreshes the preview.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "main_window_support.h"
#include "mainwindow/image_list_view.h"
#include "offscreen_test_main.h"
#include "support/tagged_picture.h"

using namespace album;

namespace {

enum class Drag { ProjectFile, Picture, Folder, WebAddress, Text };

// The data each kind of drag offers, with the application folder's files in it.
QMimeData* dragData(Drag drag, const AppFolder& app) {
  switch (drag) {
    case Drag::ProjectFile:
      return fileDrop({app.file("trip.frn"), app.file("x.jpg")});
    case Drag::Picture:
      return fileDrop({app.file("x.jpg")});
    case Drag::Folder:
      return fileDrop({app.file("out")});
    case Drag::WebAddress:
      return browserDrop({"https://example.com/photos/x.jpg", "https://example.com/b.html"});
    case Drag::Text:
      return textDrop(app.file("html/b.html"));
  }
  return nullptr;
}

QWidget* target(MainWindow& w, const QString& name) {
  if (name == u"lstImages") return control<ImageListView>(w, "lstImages")->viewport();
  if (name == u"txtFilePath") return control<QPlainTextEdit>(w, "txtFilePath")->viewport();
  return w.findChild<QWidget*>(name);
}

}  // namespace

Q_DECLARE_METATYPE(Drag)

class MainWindowDropsTest : public QObject {
  Q_OBJECT

 private slots:
  void dropKinds_data();
  void dropKinds();
};

void MainWindowDropsTest::dropKinds_data() {
  QTest::addColumn<QString>("controlName");
  QTest::addColumn<Drag>("drag");
  QTest::addColumn<bool>("taken");  // the cursor shows that the control takes it
  // What follows: the header ("trip" when the project file was read), the list's entries, the
  // output folder (relative to the application folder), the selected rows, the refresh.
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("entries");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<bool>("refreshed");
  const QString entries = "a.jpg b.jpg";
  const QString read = "c.jpg D";  // the list of trip.frn, its row completed by the refresh

  // Fields and buttons without a drop handler of their own: the window's drop, whatever comes.
  for (const char* field :
       {"Text2", "cmbFree1", "cmbFree2", "cmbBGC", "cmbTC", "txtURL", "txtPage", "cmdExecute"}) {
    const QString f = QString::fromLatin1(field);
    QTest::newRow(qPrintable(f + ": project file"))
        << f << Drag::ProjectFile << true << "trip" << read << "html"
        << "" << true;
    QTest::newRow(qPrintable(f + ": picture"))
        << f << Drag::Picture << true << "hd" << entries << "html"
        << "" << true;
    QTest::newRow(qPrintable(f + ": web addresses"))
        << f << Drag::WebAddress << true << "hd" << entries << "html"
        << "" << true;
    QTest::newRow(qPrintable(f + ": text")) << f << Drag::Text << true << "hd" << entries << "html"
                                            << "" << true;
  }

  // The list appends local pictures and folders by name and refreshes the preview, the list left
  // as the drop made it; a project file is no picture and is refused with its reason (the one
  // message of the table).
  QTest::newRow("lstImages: project file") << "lstImages" << Drag::ProjectFile << true << "hd"
                                           << "a.jpg b.jpg | x.jpg"
                                           << "html"
                                           << "" << true;
  QTest::newRow("lstImages: picture") << "lstImages" << Drag::Picture << true << "hd"
                                      << "a.jpg b.jpg | x.jpg"
                                      << "html"
                                      << "" << true;
  QTest::newRow("lstImages: web addresses")
      << "lstImages" << Drag::WebAddress << false << "hd" << entries << "html"
      << "" << false;
  QTest::newRow("lstImages: text")
      << "lstImages" << Drag::Text << false << "hd" << entries << "html"
      << "" << false;

  // The output-folder field takes the first local path.
  QTest::newRow("txtFilePath: folder")
      << "txtFilePath" << Drag::Folder << true << "hd" << entries << "out"
      << "" << true;
  QTest::newRow("txtFilePath: picture")
      << "txtFilePath" << Drag::Picture << true << "hd" << entries << "フォルダが存在しません"
      << "" << false;
  QTest::newRow("txtFilePath: web addresses")
      << "txtFilePath" << Drag::WebAddress << false << "hd" << entries << "html"
      << "" << false;
  QTest::newRow("txtFilePath: text")
      << "txtFilePath" << Drag::Text << false << "hd" << entries << "html"
      << "" << false;

  // The thumbnail takes a page address as text; a file manager's drag is files, even with text.
  QTest::newRow("imgThumb: text") << "imgThumb" << Drag::Text << true << "hd" << entries << "html"
                                  << "1" << true;
  QTest::newRow("imgThumb: picture")
      << "imgThumb" << Drag::Picture << false << "hd" << entries << "html"
      << "" << false;
  QTest::newRow("imgThumb: project file")
      << "imgThumb" << Drag::ProjectFile << false << "hd" << entries << "html"
      << "" << false;
  QTest::newRow("imgThumb: web addresses")
      << "imgThumb" << Drag::WebAddress << false << "hd" << entries << "html"
      << "" << false;

  // The preview pane reads a project file as the window does and refuses everything else.
  QTest::newRow("wbThumbWin: project file")
      << "wbThumbWin" << Drag::ProjectFile << true << "trip" << read << "html"
      << "" << true;
  QTest::newRow("wbThumbWin: picture")
      << "wbThumbWin" << Drag::Picture << false << "hd" << entries << "html"
      << "" << false;
  QTest::newRow("wbThumbWin: web addresses")
      << "wbThumbWin" << Drag::WebAddress << false << "hd" << entries << "html"
      << "" << false;
  QTest::newRow("wbThumbWin: text")
      << "wbThumbWin" << Drag::Text << false << "hd" << entries << "html"
      << "" << false;
}

void MainWindowDropsTest::dropKinds() {
  QFETCH(QString, controlName);
  QFETCH(Drag, drag);
  QFETCH(bool, taken);
  QFETCH(QString, header);
  QFETCH(QString, entries);
  QFETCH(QString, folder);
  QFETCH(QString, selected);
  QFETCH(bool, refreshed);

  AppFolder app;
  app.mkdir("html");
  app.mkdir("out");
  app.write("x.jpg", tagged_picture::picture("not read"));
  SettingsText settings;
  settings.header = QStringLiteral("hd");
  settings.filePath = app.file("html");
  settings.entries = QStringList{"a.jpg", "b.jpg"};
  app.write("frn.ini", settings.bytes());
  SettingsText trip = settings;
  trip.header = QStringLiteral("trip");
  trip.entries = QStringList{"c.jpg"};
  app.write("trip.frn", trip.bytes());

  WindowHarness h;
  MainWindow& w = h.open();
  control<QLineEdit>(w, "txtPage")->setVisible(true);  // the page cursor as it stands beside a shown picture
  QWidget* at = target(w, controlName);
  QVERIFY(at);
  const QStringList fieldTexts = {control<QLineEdit>(w, "Text2")->text(),           control<QComboBox>(w, "cmbFree1")->currentText(),
                                  control<QComboBox>(w, "cmbFree2")->currentText(), control<QComboBox>(w, "cmbBGC")->currentText(),
                                  control<QComboBox>(w, "cmbTC")->currentText(),    control<QLineEdit>(w, "txtPage")->text()};
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QString());  // no list page yet: the start page is shown

  QCOMPARE(dropOn(at, dragData(drag, app)), taken);
  QCOMPARE(control<QLineEdit>(w, "Text2")->text(), header);
  QCOMPARE(entriesOf(w), entries);
  QCOMPARE(control<QPlainTextEdit>(w, "txtFilePath")->toPlainText(), folder.startsWith(u'フ') ? folder : app.file(folder));
  QCOMPARE(selectedOf(w), selected);
  // A refresh writes the list page of the header in the field and shows it.
  QVERIFY(listPageSettled(w));
  const QString listPage = QFileInfo(control<QPlainTextEdit>(w, "txtFilePath")->toPlainText()).filePath() + u'/' +
                           control<QLineEdit>(w, "Text2")->text() + QStringLiteral("-list.html");
  QCOMPARE(QFile::exists(listPage), refreshed);
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text().startsWith(listPage), refreshed);
  // Nothing dropped is pasted into a field.
  if (header == u"hd")
    QCOMPARE((QStringList{control<QLineEdit>(w, "Text2")->text(), control<QComboBox>(w, "cmbFree1")->currentText(), control<QComboBox>(w, "cmbFree2")->currentText(),
                          control<QComboBox>(w, "cmbBGC")->currentText(), control<QComboBox>(w, "cmbTC")->currentText(), control<QLineEdit>(w, "txtPage")->text()}),
             fieldTexts);
  QCOMPARE(h.prompt.messages.isEmpty(), !(controlName == u"lstImages" && drag == Drag::ProjectFile));
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowDropsTest)
#include "main_window_drops_test.moc"
