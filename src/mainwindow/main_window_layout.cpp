// The resize rules of the main window. The left pane keeps one layout at every window size, placed
// at fixed offsets from the pane edge E, the left edge of the browser pane; the browser pane, the
// address box, the list's height, the three large buttons and Line1 follow the window.
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "mainwindow/colour_field.h"
#include "mainwindow/image_list_view.h"
#include "widgets/line_widget.h"
#include "mainwindow/main_window.h"
#include "mainwindow/preview_panel.h"
#include "mainwindow/window_frame.h"

using namespace album;

namespace {

constexpr double kMinimumWidth = kPaneEdge;  // outer, twips
constexpr double kMinimumHeight = kDesignedWindowHeight;

double leftOf(const QWidget* w) { return twips(w->x()); }
double widthOf(const QWidget* w) { return twips(w->width()); }

void setLeft(QWidget* w, double left) { w->move(px(left), w->y()); }
void setTop(QWidget* w, double top) { w->move(w->x(), px(top)); }
void setWidth(QWidget* w, double width) { w->resize(px(width), w->height()); }
void setHeight(QWidget* w, double height) { w->resize(w->width(), px(height)); }

// The free area of the screen the window is on, in pixels.
QRect screenArea(const QWidget* window) {
  QScreen* screen = QGuiApplication::screenAt(window->pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Rule 2's size (outer, twips), where the screen holds it: on a smaller screen (a laptop's at
// twice the scale has 800 x 500 pixels) the window would otherwise stand off its bottom edge
// with the buttons that follow it, so the smallest size is the screen's there.
QSizeF minimumTwips(const QWidget* window) {
  const QRect area = screenArea(window);
  if (area.isEmpty()) return {kMinimumWidth, kMinimumHeight};
  return {std::min(kMinimumWidth, twips(area.width())),
          std::min(kMinimumHeight, twips(area.height()))};
}

}  // namespace

void MainWindow::setMinimumClientSize() {
  // Rule 2 (a window smaller than 6500 x 8145 twips grows to it) as the window's minimum size,
  // so that the window system never shows it smaller.
  const QSizeF minimum = minimumTwips(this);
  centralWidget()->setMinimumSize(
      int(std::ceil((minimum.width() - kFrameWidthTwips) / kTwipsPerPixel)),
      int(std::ceil((minimum.height() - kFrameHeightTwips) / kTwipsPerPixel)));
}

void MainWindow::resizeRules() {
  if (isMinimized() || m_layingOut) return;
  m_layingOut = true;
  const double E = kPaneEdge;
  auto W = [this] { return windowTwips().width(); };
  auto H = [this] { return windowTwips().height(); };

  const QSizeF minimum = minimumTwips(this);
  if (H() < minimum.height() || W() < minimum.width())
    resizeTwips(std::max(W(), minimum.width()), std::max(H(), minimum.height()));

  setWidth(m_freeSearchCombo, (E - 2941) / 2);
  setWidth(m_freeReplaceCombo, (E - 2941) / 2);
  // Widths read back are those the controls hold, snapped to whole pixels.
  setLeft(m_freeReplaceCombo, leftOf(m_freeSearchCombo) + widthOf(m_freeSearchCombo) + 470);
  setWidth(m_headerEdit, E - 2800);
  setWidth(m_outputFolderEdit, E - 2800);
  setWidth(m_imageListView, E - 2800);
  setHeight(m_imageListView, H() - 2835);
  setLeft(m_freeArrowLabel, leftOf(m_freeSearchCombo) + widthOf(m_freeSearchCombo) + 90);
  m_backgroundColour->setLeftTwips(E - 1550);
  m_textColour->setLeftTwips(E - 1550);
  for (QPushButton* b : {m_moveUpButton, m_moveDownButton, m_deleteButton, m_insertDummyButton,
                         m_clearDummiesButton, m_insertSpacerButton})
    setLeft(b, E - 1500);
  for (QPushButton* b : {m_clearListButton, m_autoDummyButton, m_executeButton})
    setTop(b, H() - 1400);
  m_separatorLine->setX2(W() - 180);
  m_preview->layOut(W(), H());
  m_layingOut = false;
}

void MainWindow::fitOntoScreen() {
  // The stored place came from another screen (a larger monitor, another scaling): what lies
  // outside the screen's free area is brought onto it, the size first, then the place. A place
  // that fits is left exactly as stored.
  const QRect area = screenArea(this);
  if (area.isEmpty()) return;
  setMinimumClientSize();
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
