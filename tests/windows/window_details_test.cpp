// Details of the main window a user meets at once: the page counter holds every digit, the colour
// dialog opens at the field's colour, the arrow keys show the picture as a click does (passing
// over the separator lines), the free replacement says what it does, the colour captions
// stand clear of their fields, and the start page shows whole in the first window.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "main_window_support.h"
#include "imagelist/image_list.h"
#include "offscreen_test_main.h"
#include "web_view_driver.h"

using namespace album;

namespace {

// The album of the tests: output folder html/, header "t", the preview not refreshed by clicks.
struct Album : WindowAlbum {
  explicit Album(const QStringList& entries) : WindowAlbum(settingsOf(entries)) {}
  static SettingsText settingsOf(const QStringList& entries) {
    SettingsText settings = albumSettings(entries);
    settings.refresh = QStringLiteral("0");
    return settings;
  }
  ImageListView* list() { return control<ImageListView>(*w, "lstImages"); }
  QPoint rowCentre(int row) { return list()->visualRect(w->imageList().index(row)).center(); }
};

bool thumbnailShown(MainWindow& w) {
  const QPixmap shown = control<QLabel>(w, "imgThumb")->pixmap();
  return !shown.isNull();
}

}  // namespace

class WindowDetailsTest : public QObject {
  Q_OBJECT

 private slots:
  void pageCounter_HoldsEveryDigit_data();
  void pageCounter_HoldsEveryDigit();
  void colourDialog_OpensAtTheFieldsColour_data();
  void colourDialog_OpensAtTheFieldsColour();
  void arrowKeys_ShowThePictureAsAClickDoes();
  void colourCaptions_StandClearOfTheirFields();
  void startPage_ShowsWholeInTheFirstWindow();
};

void WindowDetailsTest::pageCounter_HoldsEveryDigit_data() {
  QTest::addColumn<int>("pictures");
  QTest::newRow("ten") << 10;
  QTest::newRow("a hundred thousand") << 100000;
}

void WindowDetailsTest::pageCounter_HoldsEveryDigit() {
  QFETCH(int, pictures);
  QStringList entries(pictures - 1, QStringLiteral("b.jpg"));
  entries.prepend(QStringLiteral("a.jpg"));
  Album a(entries);
  QTest::mouseClick(a.list()->viewport(), Qt::LeftButton, Qt::NoModifier, a.rowCentre(0));
  auto* counter = control<QLabel>(*a.w, "lblTotalPages");
  QCOMPARE(counter->text(), QStringLiteral("/%1").arg(pictures));
  QVERIFY(counter->isVisible());
  QVERIFY2(counter->contentsRect().width() >= counter->fontMetrics().horizontalAdvance(counter->text()),
           qPrintable(QString::number(counter->width())));
  // Never narrower than designed (615 twips).
  QVERIFY(counter->width() >= 41);
}

void WindowDetailsTest::colourDialog_OpensAtTheFieldsColour_data() {
  QTest::addColumn<QByteArray>("button");
  QTest::addColumn<QByteArray>("field");
  QTest::addColumn<QString>("typed");  // empty: the field as read
  QTest::addColumn<QString>("expected");
  QTest::newRow("background as read") << QByteArray("cmdBGC") << QByteArray("cmbBGC") << ""
                                      << "#ffffff";
  QTest::newRow("text colour typed") << QByteArray("cmdTC") << QByteArray("cmbTC") << "#12ab9f"
                                     << "#12ab9f";
  QTest::newRow("no colour typed: the button's") << QByteArray("cmdTC") << QByteArray("cmbTC")
                                                 << "#zz" << "#000000";
}

void WindowDetailsTest::colourDialog_OpensAtTheFieldsColour() {
  QFETCH(QByteArray, button);
  QFETCH(QByteArray, field);
  QFETCH(QString, typed);
  QFETCH(QString, expected);
  Album a({"a.jpg"});
  if (!typed.isEmpty()) control<QComboBox>(*a.w, field.constData())->setEditText(typed);
  QTest::mouseClick(control<QPushButton>(*a.w, button.constData()), Qt::LeftButton);
  QCOMPARE(a.h.picker.initials.size(), size_t(1));
  QCOMPARE(colourText(a.h.picker.initials[0]), expected);
}

void WindowDetailsTest::arrowKeys_ShowThePictureAsAClickDoes() {
  Album a({"a.jpg", "b.jpg", "c.jpg"});
  QTest::mouseClick(a.list()->viewport(), Qt::LeftButton, Qt::NoModifier, a.rowCentre(0));
  QTRY_VERIFY(thumbnailShown(*a.w));
  // Down passes the separator line after the first row and comes to c.jpg.
  for (const int row : {1, 3}) {
    QTest::keyClick(a.list(), Qt::Key_Down);
    QCOMPARE(a.w->imageList().currentIndex(), row);
    QTRY_VERIFY(thumbnailShown(*a.w));
    QCOMPARE(control<QLineEdit>(*a.w, "txtPage")->text(), QString::number(row == 1 ? 2 : 3));
  }
  QTest::keyClick(a.list(), Qt::Key_Up);
  QTRY_VERIFY(thumbnailShown(*a.w));
  QCOMPARE(control<QLineEdit>(*a.w, "txtPage")->text(), QStringLiteral("2"));
}

void WindowDetailsTest::colourCaptions_StandClearOfTheirFields() {
  Album a({"a.jpg"});
  for (const auto& [caption, field] : {std::pair{"lblBGC", "cmbBGC"}, {"lblTextcolor", "cmbTC"}}) {
    auto* label = control<QLabel>(*a.w, caption);
    auto* box = control<QComboBox>(*a.w, field);
    QWidget* row = label->parentWidget();
    QCOMPARE(box->parentWidget(), row);
    // The line of pixels right above the field, where the caption's letters would stand on it.
    const QImage shown = row->grab().toImage();
    const int above = box->y() - 1;
    int letters = 0;
    for (int x = label->x(); x <= label->geometry().right() && x < shown.width(); ++x)
      if (qGray(shown.pixel(x, above)) < 128) ++letters;
    QVERIFY2(letters == 0, qPrintable(QStringLiteral("%1: %2 dark pixels").arg(caption).arg(letters)));
    // The caption is shown at all.
    int dark = 0;
    for (int y = 0; y < above; ++y)
      for (int x = label->x(); x < box->x(); ++x)
        if (qGray(shown.pixel(x, y)) < 128) ++dark;
    QVERIFY(dark > 10);
  }
}

void WindowDetailsTest::startPage_ShowsWholeInTheFirstWindow() {
  AppFolder app;  // empty: the first start
  WindowHarness h;
  MainWindow& w = h.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* pane = control<BrowserPane>(w, "wbThumbWin");
  QCOMPARE(pane->currentUrl(), QUrl::fromLocalFile(app.file("title.html")));
  WebViewDriver driver(pane->view());
  QVERIFY(driver.waitFor(QStringLiteral("document.readyState === 'complete' && "
                                        "document.body.scrollHeight > 0")));
  const int content = driver.js(QStringLiteral("document.documentElement.scrollHeight")).toInt();
  const int shown = driver.js(QStringLiteral("window.innerHeight")).toInt();
  QVERIFY2(content <= shown, qPrintable(QStringLiteral("%1 > %2").arg(content).arg(shown)));
}

FERN_OFFSCREEN_TEST_MAIN(WindowDetailsTest)
#include "window_details_test.moc"
