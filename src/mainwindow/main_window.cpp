#include "mainwindow/main_window.h"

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

#include "colours/colour_conversion.h"
#include "generate/captions.h"
#include "generate/generation_run.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_commands.h"
#include "mainwindow/colour_field.h"
#include "widgets/drop_target.h"
#include "mainwindow/image_list_view.h"
#include "widgets/line_widget.h"
#include "mainwindow/preview_panel.h"
#include "mainwindow/typing_refresh.h"
#include "mainwindow/window_frame.h"

using namespace album;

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

MainWindow::MainWindow(WindowServices services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_services(services, this) {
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
  createKeys();
  centralWidget()->installEventFilter(this);
  setMinimumClientSize();
  resizeTwips(kDesignedWindowWidth, kDesignedWindowHeight);

  startUp();
  startHistory();
}

MainWindow::~MainWindow() {
  // The fields lose their focus while the window's widgets are destroyed, which would run a
  // waiting refresh on a window that is no MainWindow any more.
  delete m_typingRefresh;
  m_typingRefresh = nullptr;
}

QString MainWindow::appFolder() const { return m_appFolderEdit->text(); }
QString MainWindow::caption() const { return windowTitle(); }
void MainWindow::setCaption(const QString& text) { setWindowTitle(text); }
QString MainWindow::outputFolder() const {
  return outputFolderPath(appFolder(), m_outputFolderEdit->toPlainText());
}
QString MainWindow::header() const { return m_headerEdit->text(); }

FormFields MainWindow::collectFields() const {
  FormFields fields;
  fields.freeSearch = m_freeSearchCombo->currentText();
  fields.freeReplacement = m_freeReplaceCombo->currentText();
  fields.header = m_headerEdit->text();
  fields.outputFolder = m_outputFolderEdit->toPlainText();
  const QRectF place = windowTwips();
  fields.Top = float(place.top());
  fields.Left = float(place.left());
  fields.Width = float(place.width());
  fields.Height = float(place.height());
  fields.backgroundColour = m_backgroundColour->text();
  fields.textColour = m_textColour->text();
  return fields;
}

void MainWindow::applyFields(const FormFields& fields) {
  m_freeSearchCombo->setEditText(fields.freeSearch);
  m_freeReplaceCombo->setEditText(fields.freeReplacement);
  m_headerEdit->setText(fields.header);
  if (m_outputFolderEdit->toPlainText() != fields.outputFolder)
    m_outputFolderEdit->setPlainText(fields.outputFolder);
  // The colour texts are set without their change handling: the reader recolours the buttons
  // once the whole file is read (ColorSet), and a refresh now would see the list half read.
  m_backgroundColour->setText(fields.backgroundColour);
  m_textColour->setText(fields.textColour);

  const QRectF now = windowTwips();
  if (fields.Width != float(now.width()) || fields.Height != float(now.height()))
    resizeTwips(fields.Width, fields.Height);
  // A stored place that lies on no screen (a monitor since removed) would put the window out
  // of reach: it is kept where it is then.
  const QPoint topLeft(px(fields.Left), px(fields.Top));
  if (topLeft != pos() && QGuiApplication::screenAt(topLeft + QPoint(40, 10))) move(topLeft);
}

int MainWindow::menuBarHeight() const {
  if (menuBar()->isNativeMenuBar()) return 0;
  const int h = menuBar()->heightForWidth(width());
  return h > 0 ? h : menuBar()->sizeHint().height();
}

QRectF MainWindow::windowTwips() const {
  // The client area is the window below its menu bar; it is taken from the window's own size,
  // which holds also while a hidden window's layout waits for the show.
  return QRectF(twips(x()), twips(y()), twips(width()) + kFrameWidthTwips,
                twips(height() - menuBarHeight()) + kFrameHeightTwips);
}

void MainWindow::resizeTwips(double width, double height) {
  resize(px(width - kFrameWidthTwips), px(height - kFrameHeightTwips) + menuBarHeight());
  // The layout is applied at once, also while the window is hidden (Qt would wait for the show).
  if (QLayout* l = layout()) l->setGeometry(rect());
  resizeRules();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  shutDown();
  // Closing always goes ahead.
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A window restored from its minimised state is laid out afresh.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) resizeRules();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) resizeRules();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::RefreshThumb(PreviewRefresh refresh) { m_preview->RefreshThumb(refresh); }
bool MainWindow::listPageRefreshing() const { return m_preview->listPageRefreshing(); }
void MainWindow::ThumbView() { m_preview->ThumbView(); }

void MainWindow::connectControls() {
  // An edit command's button, and the command it runs.
  const std::pair<QPushButton*, CommandOutcome (*)(ImageList&, const ListOptions&)> edits[] = {
      {m_moveUpButton, moveUp},
      {m_moveDownButton, moveDown},
      {m_deleteButton, deleteSelected},
      {m_clearListButton, clearList},
      {m_insertDummyButton, insertDummies},
      {m_insertSpacerButton, insertSpacers},
      {m_clearDummiesButton, clearDummies}};
  for (const auto& [button, command] : edits)
    connect(button, &QPushButton::clicked, this, [this, button = button, command = command] {
      recordEdit(button->text(), [&] { applyOutcome(command(m_list, m_settings)); });
    });
  connect(m_autoDummyButton, &QPushButton::clicked, this, &MainWindow::autoDummyClicked);
  connect(m_executeButton, &QPushButton::clicked, this, &MainWindow::executeClicked);

  for (ColourField* field : {m_backgroundColour, m_textColour}) {
    connect(field, &ColourField::textChanged, this, [this, field] { colourTextChanged(field); });
    connect(field, &ColourField::refreshWanted, this,
            [this] { RefreshThumb(m_settings.refreshAfterEdit()); });
    connect(field, &ColourField::buttonClicked, this,
            [this, field] { colourButtonClicked(field); });
  }

  connect(m_readAction, &QAction::triggered, this, &MainWindow::readClicked);
  connect(m_saveAction, &QAction::triggered, this, &MainWindow::saveClicked);
  connect(m_publishAction, &QAction::triggered, this, &MainWindow::publishClicked);
  connect(m_moveUnusedImagesAction, &QAction::triggered, this,
          &MainWindow::moveUnusedImagesClicked);
  connect(m_makeThumbnailsAction, &QAction::triggered, this, &MainWindow::makeThumbnailsClicked);
  connect(m_optionsAction, &QAction::triggered, this, &MainWindow::optionsClicked);
  connect(m_imageListView, &ImageListView::rowDoubleClicked, this,
          &MainWindow::listRowDoubleClicked);

  // Drops: file lists on the list and on the output-folder field, a page address (text) on the
  // thumbnail (the preview's), a project file on the preview; everything else dropped on the
  // window, the text fields included, is the window's own drop.
  DropTarget::install(m_imageListView->viewport(), DropTarget::hasLocalFiles,
                      [this](const QMimeData* mime) { listFilesDropped(droppedPaths(mime)); });
  DropTarget::install(m_outputFolderEdit->viewport(), DropTarget::hasLocalFiles,
                      [this](const QMimeData* mime) { outputFolderDropped(droppedPaths(mime)); });
  DropTarget::install(
      m_preview->browserView(),
      [](const QMimeData* mime) { return isProjectFileDrop(droppedPaths(mime)); },
      [this](const QMimeData* mime) { projectFileDropped(droppedPaths(mime)); });
  for (QComboBox* field : {m_freeSearchCombo, m_freeReplaceCombo}) {
    field->setAcceptDrops(false);
    field->lineEdit()->setAcceptDrops(false);
  }
  m_headerEdit->setAcceptDrops(false);
  bindHistory();

  // The header and the free texts go into the list page: typing in them refreshes the preview
  // as the other changes of the page do, once the typing pauses.
  m_typingRefresh =
      new TypingRefresh([this] { m_preview->refreshLeavingList(m_settings.refreshAfterEdit()); },
                        this);
  m_typingRefresh->watch(m_headerEdit);
  for (QComboBox* field : {m_freeSearchCombo, m_freeReplaceCombo}) m_typingRefresh->watch(field);
}

void MainWindow::ColorSet() {
  // A text that does not convert (a drop-down entry that is no colour) leaves the button as it
  // was.
  for (ColourField* field : {m_backgroundColour, m_textColour})
    field->showOnButton(colourByShortTextRule(field->text()));
}

void MainWindow::RevColorSet() {
  for (ColourField* field : {m_backgroundColour, m_textColour})
    field->setTextChanging(colourText(field->buttonColour()));
}

void MainWindow::HexCheck() {
  for (ColourField* field : {m_backgroundColour, m_textColour})
    field->setTextChanging(album::HexCheck(field->text()));
}

void MainWindow::colourTextChanged(ColourField* field) {
  HexCheck();
  // No short-text rule here: "#" gives black.
  field->showOnButton(ColorChange(field->text()));
  RefreshThumb(m_settings.refreshAfterEdit());
}

void MainWindow::colourButtonClicked(ColourField* field) {
  // The text as typed, where it is a colour; otherwise the colour the button shows.
  const std::optional<ColourNumber> chosen = m_services.colourPicker->pickColour(
      this, ColorChange(field->text()).value_or(field->buttonColour()));
  if (chosen) {
    field->showOnButton(*chosen);
    RevColorSet();
  }
  m_freeSearchCombo->setFocus();
  if (chosen) RefreshThumb(m_settings.refreshAfterEdit());
}
