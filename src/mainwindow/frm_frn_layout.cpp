// The resize rules of frmFRN. The left pane keeps one layout at every window size, placed at
// fixed offsets from the pane edge E, the left edge of the browser pane; the browser pane, the
// address box, the list's height, the three large buttons and Line1 follow the window.
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "mainwindow/colour_button.h"
#include "mainwindow/frm_frn.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/line_widget.h"
#include "mainwindow/twips.h"
#include "preview/browser_pane.h"

namespace {

constexpr double kPaneEdge = 6500;      // E
constexpr double kMinimumWidth = 6500;  // outer, twips
constexpr double kMinimumHeight = 8145;
constexpr double kThumbBoxSide = 1575;  // the square the thumbnail is centred in
constexpr double kThumbBoxTop = 5300;
constexpr double kThumbBoxLeft = kPaneEdge - 1785;

double leftOf(const QWidget* w) { return twips(w->x()); }
double widthOf(const QWidget* w) { return twips(w->width()); }
double heightOf(const QWidget* w) { return twips(w->height()); }

void setLeft(QWidget* w, double left) { w->move(px(left), w->y()); }
void setTop(QWidget* w, double top) { w->move(w->x(), px(top)); }
void setWidth(QWidget* w, double width) { w->resize(px(width), w->height()); }
void setHeight(QWidget* w, double height) { w->resize(w->width(), px(height)); }

}  // namespace

void frmFRN::setMinimumClientSize() {
  // Rule 2 (a window smaller than 6500 x 8145 twips grows to it) as the window's minimum size,
  // so that the window system never shows it smaller.
  centralWidget()->setMinimumSize(int(std::ceil((kMinimumWidth - kFrameWidthTwips) / kTwipsPerPixel)),
                                  int(std::ceil((kMinimumHeight - kFrameHeightTwips) / kTwipsPerPixel)));
}

void frmFRN::resizeRules() {
  if (isMinimized() || m_layingOut) return;
  m_layingOut = true;
  const double E = kPaneEdge;
  auto W = [this] { return windowTwips().width(); };
  auto H = [this] { return windowTwips().height(); };

  if (H() < kMinimumHeight || W() < kMinimumWidth)
    resizeTwips(std::max(W(), kMinimumWidth), std::max(H(), kMinimumHeight));

  setWidth(cmbFree1, (E - 2941) / 2);
  setWidth(cmbFree2, (E - 2941) / 2);
  // Widths read back are those the controls hold, snapped to whole pixels.
  setLeft(cmbFree2, leftOf(cmbFree1) + widthOf(cmbFree1) + 470);
  setWidth(Text2, E - 2800);
  setWidth(txtFilePath, E - 2800);
  setWidth(lstImages, E - 2800);
  setHeight(lstImages, H() - 2835);
  setLeft(Label5, leftOf(cmbFree1) + widthOf(cmbFree1) + 90);
  setLeft(cmbBGC, E - 1260);
  setLeft(cmbTC, E - 1260);
  setLeft(lblBGC, E - 1500);
  setLeft(lblTextcolor, E - 1500);
  setLeft(cmdBGC, E - 1550);
  setLeft(cmdTC, E - 1550);
  for (QPushButton* b : {cmdUp, cmdDown, cmdDelete, cmdDummyInsert, cmdDummyC, cmdSpacer})
    setLeft(b, E - 1500);
  for (QPushButton* b : {cmdClear, cmdADI, cmdExecute}) setTop(b, H() - 1400);
  placeThumbnail();
  Line1->setX2(W() - 180);
  if (W() - 6700 > 0) setWidth(wbThumbWin, W() - 6700);
  setHeight(wbThumbWin, H() - 1500);
  if (W() - 8900 > 0) setWidth(txtURL, W() - 8900);
  m_layingOut = false;
}

void frmFRN::placeThumbnail() {
  const float H = float(heightOf(imgThumb));
  const float W = float(widthOf(imgThumb));
  imgThumb->move(px(kThumbBoxLeft + (kThumbBoxSide - W) / 2),
                 px(kThumbBoxTop + (kThumbBoxSide - H) / 2));
}

void frmFRN::fitOntoScreen() {
  // The stored place came from another screen (a larger monitor, another scaling): what lies
  // outside the screen's free area is brought onto it, the size first, then the place. A place
  // that fits is left exactly as stored.
  QScreen* screen = QGuiApplication::screenAt(pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRectF stored = windowTwips();
  const QRect outer(pos(), QSize(px(stored.width()), px(stored.height())));
  if (area.contains(outer)) return;
  if (outer.width() > area.width() || outer.height() > area.height())
    resizeTwips(std::min(stored.width(), twips(area.width())),
                std::min(stored.height(), twips(area.height())));
  // The minimum size holds even on a screen smaller than it: the top-left corner stays on it.
  const QRectF sized = windowTwips();
  const int width = px(sized.width()), height = px(sized.height());
  move(std::max(area.left(), std::min(outer.left(), area.right() + 1 - width)),
       std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - height)));
}
