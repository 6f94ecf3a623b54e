#include "mainwindow/frm_frn.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineView>

#include "generate/captions.h"
#include "imagelist/album_paths.h"
#include "generate/generation_run.h"
#include "imagelist/list_commands.h"
#include "imagelist/picture_probe.h"
#include "mainwindow/colour_button.h"
#include "mainwindow/drop_target.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/line_widget.h"
#include "mainwindow/twips.h"
#include "mainwindow/window_services.h"
#include "preview/browser_pane.h"
#include "preview/thumbnail_loader.h"

namespace {

// The window's icon: a fern frond over a photo mount, drawn so that no image plugin is needed.
QIcon programIcon() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x3d, 0x5a, 0x40), 1.5));
  p.setBrush(QColor(0xf4, 0xf1, 0xe8));
  p.drawRoundedRect(QRectF(2, 4, 28, 24), 2.5, 2.5);
  p.fillRect(QRectF(5, 7, 22, 15), QColor(0xcf, 0xe3, 0xc8));
  p.setPen(QPen(QColor(0x2e, 0x6b, 0x34), 1.3));
  p.drawLine(QPointF(16, 21), QPointF(12, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3f, 0x8a, 0x45));
  for (int k = 0; k < 3; ++k) {
    p.drawEllipse(QPointF(12.5 - k * 0.3, 18 - k * 3.5), 3.0 - k * 0.4, 1.1);
    p.drawEllipse(QPointF(18 - k * 0.9, 17 - k * 3.5), 3.0 - k * 0.4, 1.1);
  }
  return QIcon(picture);
}

}  // namespace

frmFRN::frmFRN(FrnServices services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_services(services) {
  if (!m_services.prompt) {
    m_ownPrompt = std::make_unique<MessageBoxPrompt>(this);
    m_services.prompt = m_ownPrompt.get();
  }
  if (!m_services.colourPicker) {
    m_ownColourPicker = std::make_unique<ColourDialogPicker>();
    m_services.colourPicker = m_ownColourPicker.get();
  }
  if (!m_services.clock) {
    m_ownClock = std::make_unique<SystemClock>();
    m_services.clock = m_ownClock.get();
  }
  if (!m_services.probe) {
    m_ownProbe = std::make_unique<HeaderPictureProbe>();
    m_services.probe = m_ownProbe.get();
  }
  if (!m_services.fileDialogs) {
    m_ownFileDialogs = std::make_unique<QtFileDialogs>();
    m_services.fileDialogs = m_ownFileDialogs.get();
  }

  setObjectName(QStringLiteral("frmFRN"));
  setWindowTitle(kTitle);
  setWindowIcon(programIcon());
  setAcceptDrops(true);
  // The controls are designed for a small 9-point face; a Japanese face that also holds the
  // Latin captions, at 11 pixels, keeps the labels within their places.
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(11);
  setFont(font);
  createControls();
  connectControls();
  centralWidget()->installEventFilter(this);
  setMinimumClientSize();
  resizeTwips(12180, 8145);

  startUp();
}

frmFRN::~frmFRN() = default;

QString frmFRN::appFolder() const { return txtAP->text(); }
QString frmFRN::caption() const { return windowTitle(); }
void frmFRN::setCaption(const QString& text) { setWindowTitle(text); }
QString frmFRN::outputFolder() const {
  return outputFolderPath(appFolder(), txtFilePath->toPlainText());
}
QString frmFRN::header() const { return Text2->text(); }

FormFields frmFRN::collectFields() const {
  FormFields fields;
  fields.cmbFree1 = cmbFree1->currentText();
  fields.cmbFree2 = cmbFree2->currentText();
  fields.Text2 = Text2->text();
  fields.txtFilePath = txtFilePath->toPlainText();
  const QRectF place = windowTwips();
  fields.Top = float(place.top());
  fields.Left = float(place.left());
  fields.Width = float(place.width());
  fields.Height = float(place.height());
  fields.cmbBGC = cmbBGC->currentText();
  fields.cmbTC = cmbTC->currentText();
  return fields;
}

void frmFRN::applyFields(const FormFields& fields) {
  cmbFree1->setEditText(fields.cmbFree1);
  cmbFree2->setEditText(fields.cmbFree2);
  Text2->setText(fields.Text2);
  if (txtFilePath->toPlainText() != fields.txtFilePath)
    txtFilePath->setPlainText(fields.txtFilePath);
  // The colour texts are set without their change handling: the reader recolours the buttons
  // once the whole file is read (ColorSet), and a refresh now would see the list half read.
  cmbBGC->setEditText(fields.cmbBGC);
  cmbTC->setEditText(fields.cmbTC);

  const QRectF now = windowTwips();
  if (fields.Width != float(now.width()) || fields.Height != float(now.height()))
    resizeTwips(fields.Width, fields.Height);
  // A stored place that lies on no screen (a monitor since removed) would put the window out
  // of reach: it is kept where it is then.
  const QPoint topLeft(px(fields.Left), px(fields.Top));
  if (topLeft != pos() && QGuiApplication::screenAt(topLeft + QPoint(40, 10))) move(topLeft);
}

int frmFRN::menuBarHeight() const {
  if (menuBar()->isNativeMenuBar()) return 0;
  const int h = menuBar()->heightForWidth(width());
  return h > 0 ? h : menuBar()->sizeHint().height();
}

QRectF frmFRN::windowTwips() const {
  // The client area is the window below its menu bar; it is taken from the window's own size,
  // which holds also while a hidden window's layout waits for the show.
  return QRectF(twips(x()), twips(y()), twips(width()) + kFrameWidthTwips,
                twips(height() - menuBarHeight()) + kFrameHeightTwips);
}

void frmFRN::resizeTwips(double width, double height) {
  resize(px(width - kFrameWidthTwips), px(height - kFrameHeightTwips) + menuBarHeight());
  // The layout is applied at once, also while the window is hidden (Qt would wait for the show).
  if (QLayout* l = layout()) l->setGeometry(rect());
  resizeRules();
}

void frmFRN::closeEvent(QCloseEvent* event) {
  shutDown();
  // Closing always goes ahead.
  event->accept();
}

void frmFRN::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A window restored from its minimised state is laid out afresh.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) resizeRules();
}

bool frmFRN::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) resizeRules();
  if (watched == cmbBGC || watched == cmbTC)
    colourFieldEvent(static_cast<QComboBox*>(watched), event);
  return QMainWindow::eventFilter(watched, event);
}

void frmFRN::connectControls() {
  connect(&m_list, &ImageList::clicked, this, &frmFRN::lstImagesClick);
  m_thumbLoader = new ThumbnailLoader(this);
  connect(m_thumbLoader, &ThumbnailLoader::loaded, this,
          [this](quint64 token, const QImage& image) { thumbnailLoaded(token, image); });
  connect(cmdUp, &QPushButton::clicked, this, [this] { applyOutcome(moveUp(m_list, m_settings)); });
  connect(cmdDown, &QPushButton::clicked, this,
          [this] { applyOutcome(moveDown(m_list, m_settings)); });
  connect(cmdDelete, &QPushButton::clicked, this,
          [this] { applyOutcome(deleteSelected(m_list, m_settings)); });
  connect(cmdClear, &QPushButton::clicked, this,
          [this] { applyOutcome(clearList(m_list, m_settings)); });
  connect(cmdDummyInsert, &QPushButton::clicked, this,
          [this] { applyOutcome(insertDummies(m_list, m_settings)); });
  connect(cmdSpacer, &QPushButton::clicked, this,
          [this] { applyOutcome(insertSpacers(m_list, m_settings)); });
  connect(cmdDummyC, &QPushButton::clicked, this,
          [this] { applyOutcome(clearDummies(m_list, m_settings)); });
  connect(cmdADI, &QPushButton::clicked, this, &frmFRN::cmdADIClick);
  connect(cmdExecute, &QPushButton::clicked, this, &frmFRN::cmdExecuteClick);
  connect(cmdRefresh, &QPushButton::clicked, this, &frmFRN::cmdRefreshClick);
  connect(cmdView, &QPushButton::clicked, this, &frmFRN::cmdViewClick);
  connect(txtURL, &QLineEdit::returnPressed, this, &frmFRN::txtURLEnter);
  connect(txtPage, &QLineEdit::returnPressed, this, &frmFRN::txtPageEnter);

  for (QComboBox* field : {cmbBGC, cmbTC}) {
    field->installEventFilter(this);
    connect(field->lineEdit(), &QLineEdit::textEdited, this,
            [this, field] { colourFieldChanged(field); });
  }
  connect(cmdBGC, &QPushButton::clicked, this, [this] { colourButtonClick(cmdBGC); });
  connect(cmdTC, &QPushButton::clicked, this, [this] { colourButtonClick(cmdTC); });

  connect(mnuRead, &QAction::triggered, this, &frmFRN::mnuReadClick);
  connect(mnuSave, &QAction::triggered, this, &frmFRN::mnuSaveClick);
  connect(mnuImageMove, &QAction::triggered, this, &frmFRN::mnuImageMoveClick);
  connect(mnuMakeThumbnails, &QAction::triggered, this, &frmFRN::mnuMakeThumbnailsClick);
  connect(mnuOptions, &QAction::triggered, this, &frmFRN::mnuOptionsClick);
  connect(lstImages, &ImageListView::rowDoubleClicked, this, &frmFRN::lstImagesDblClick);

  // Drops: file lists on the list and on the output-folder field, a page address (text) on the
  // thumbnail, a project file on the preview; everything else dropped on the window, the text
  // fields included, is the window's own drop.
  DropTarget::install(lstImages->viewport(), DropTarget::hasLocalFiles,
                      [this](const QMimeData* data) { listFilesDropped(droppedPaths(data)); });
  DropTarget::install(txtFilePath->viewport(), DropTarget::hasLocalFiles,
                      [this](const QMimeData* data) { outputFolderDropped(droppedPaths(data)); });
  DropTarget::install(imgThumb, DropTarget::hasTextOnly,
                      [this](const QMimeData* data) { thumbnailDropped(data->text()); });
  DropTarget::install(
      wbThumbWin->view(),
      [](const QMimeData* data) { return isProjectFileDrop(droppedPaths(data)); },
      [this](const QMimeData* data) { projectFileDropped(droppedPaths(data)); });
  for (QComboBox* field : {cmbFree1, cmbFree2, cmbBGC, cmbTC}) {
    field->setAcceptDrops(false);
    field->lineEdit()->setAcceptDrops(false);
  }
  for (QLineEdit* field : {Text2, txtURL, txtPage}) field->setAcceptDrops(false);
}
