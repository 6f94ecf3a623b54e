#include "dialogs/frm_comment.h"

#include "imagelist/album_paths.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "dialogs/dialog_frame.h"
#include "imagelist/list_procedures.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "preview/thumbnail_loader.h"


frmComment::frmComment(ImageList& list, const Settings& settings, const QString& outputFolder,
                       std::function<void()> mainThumbView, QWidget* parent)
    : QDialog(parent),
      m_list(list),
      m_settings(settings),
      m_outputFolder(outputFolder),
      m_mainThumbView(std::move(mainThumbView)),
      m_loader(new ThumbnailLoader(this)) {
  dialog_frame::setUpDialog(this, QStringLiteral("FRNコメント設定"), 9570, 4740);
  createControls();
  connect(m_loader, &ThumbnailLoader::loaded, this, &frmComment::showPicture);
  Load();
}

frmComment::~frmComment() {
  // The page box must not run its focus-out handling on a dialog being torn down.
  txtPage->removeEventFilter(this);
}

void frmComment::createControls() {
  lblFileName = new QLabel(this);
  lblFileName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblFileName->setGeometry(pxRect(120, 128, 3255, 255));
  txtPage = new QLineEdit(this);
  txtPage->setAlignment(Qt::AlignRight);
  txtPage->setGeometry(pxRect(3480, 120, 495, 270));
  txtPage->installEventFilter(this);
  lblPageCount = new QLabel(this);
  lblPageCount->setGeometry(pxRect(4000, 160, 495, 255));
  imgThumb = new QLabel(this);
  imgThumb->setGeometry(pxRect(kPictureLeftTwips, kPictureTopTwips, kPictureTwips, kPictureTwips));
  imgThumb->hide();
  vsbPicPos = new QScrollBar(Qt::Vertical, this);
  vsbPicPos->setGeometry(pxRect(4320, 480, 255, 4095));

  fraComment = new QGroupBox(QStringLiteral("Comment"), this);
  fraComment->setGeometry(pxRect(4920, 120, 4575, 3255));
  txtComment = new QPlainTextEdit(fraComment);
  txtComment->setGeometry(pxRect(240, 360, 4095, 2655));
  txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtComment->setTabChangesFocus(true);

  cmdOk = dialog_frame::makeButton(this, QStringLiteral("OK"), pxRect(5520, 4080, 855, 495));
  cmdCancel = dialog_frame::makeButton(this, QStringLiteral("Cancel"), pxRect(6720, 4080, 855, 495));
  cmdAplly = dialog_frame::makeButton(this, QStringLiteral("適用"), pxRect(7920, 4080, 855, 495));
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    AddComment();
    if (m_mainThumbView) m_mainThumbView();
    accept();
  });
  // Cancel keeps the comments stored by "適用" or by leaving a page; the box shown is dropped.
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    if (m_mainThumbView) m_mainThumbView();
    reject();
  });
  connect(cmdAplly, &QPushButton::clicked, this, &frmComment::AddComment);

  const char* names[] = {"lblFileName", "txtPage",    "lblPageCount", "imgThumb",
                         "vsbPicPos",   "fraComment", "txtComment",   "cmdOk",
                         "cmdCancel",   "cmdAplly"};
  QWidget* widgets[] = {lblFileName, txtPage,    lblPageCount, imgThumb,  vsbPicPos,
                        fraComment,  txtComment, cmdOk,        cmdCancel, cmdAplly};
  for (int i = 0; i < int(std::size(names)); ++i) widgets[i]->setObjectName(QLatin1String(names[i]));
}

void frmComment::Load() {
  const int current = m_list.currentIndex();
  ThumbView(current);
  GetFilelist(m_list);
  vsbPicPos->setRange(0, qMax(0, m_list.PageCount - 1));
  vsbPicPos->setSingleStep(1);
  // Any page but the first is a change of the position, which runs its handling at once.
  connect(vsbPicPos, &QScrollBar::valueChanged, this, &frmComment::vsbPicPos_Change);
  vsbPicPos->setValue(SearchFN(m_list, current));
  vsbPicPos->setPageStep(m_settings.rowWidth());  // one row of the list page
  txtPage->setText(QString::number(vsbPicPos->value() + 1));
  lblPageCount->setText(QStringLiteral("/") + QString::number(m_list.PageCount));
}

void frmComment::ThumbView(int li) {
  imgThumb->hide();
  imgThumb->clear();
  const bool valid = li >= 0 && li < m_list.count();
  lblFileName->setText(valid ? GetFN(m_list.entry(li)) : QString());
  txtComment->setPlainText(valid ? GetComment(m_list.entry(li)) : QString());
  const QString name = lblFileName->text();
  // An entry names a file inside the images folder, nothing above or beside it.
  const std::optional<QString> picture = AlbumPaths::ofOutputFolder(m_outputFolder).picture(name);
  const QString path = picture.value_or(QString());
  if (!picture || !FileExists(path)) {
    m_loader->cancel();
    m_loadingPicture = false;
    emit pictureSettled();
    return;
  }
  m_loadingPicture = true;
  m_loader->request(path, int(std::lround(px(kPictureTwips) * devicePixelRatioF())));
}

void frmComment::showPicture(quint64, const QImage& image, QSize naturalSize) {
  m_loadingPicture = false;
  if (image.isNull() || naturalSize.isEmpty()) {
    emit pictureSettled();  // a file that is no picture: the area stays empty
    return;
  }
  // The longer side fills the square; the control is centred in it. Sizes snap to whole
  // pixels, and the centring works on the snapped sizes.
  const float w = float(naturalSize.width()) * 15, h = float(naturalSize.height()) * 15;
  const float r = h > w ? float(kPictureTwips) / h : float(kPictureTwips) / w;
  const int width = px(r * w), height = px(r * h);
  const float top = float(kPictureTopTwips) + (float(kPictureTwips) - height * 15.f) / 2;
  const float left = float(kPictureLeftTwips) + (float(kPictureTwips) - width * 15.f) / 2;
  imgThumb->setGeometry(px(left), px(top), width, height);
  imgThumb->setScaledContents(true);
  QPixmap pixmap = QPixmap::fromImage(image);
  imgThumb->setPixmap(pixmap);
  imgThumb->show();
  emit pictureSettled();
}

void frmComment::AddComment() {
  const int current = m_list.currentIndex();
  if (current < 0 || current >= m_list.count()) return;
  const QString comment = txtComment->toPlainText();
  m_list.setEntry(current, comment.isEmpty() ? lblFileName->text()
                                             : lblFileName->text() + u'/' + comment);
}

void frmComment::vsbPicPos_Change(int value) {
  AddComment();  // leaving a page stores its comment
  if (value < 0 || value >= m_list.PageCount || value >= int(m_list.PageIndex.size())) return;
  const int entry = m_list.PageIndex[value];
  // Selecting the entry makes it the main list's current entry, which runs the list's click
  // handling once: the main thumbnail box, page cursor and preview follow.
  UnSelect(m_list);
  m_list.setSelected(entry, true);
  ThumbView(m_list.currentIndex());
  lblPageCount->setText(QStringLiteral("/") + QString::number(m_list.PageCount));
  txtPage->setText(QString::number(value + 1));
}

void frmComment::txtPage_Entered() {
  bool ok = false;
  const double number = txtPage->text().trimmed().toDouble(&ok);
  if (ok && std::isfinite(number)) {
    // Halves go to the even neighbour.
    const double value = std::nearbyint(number - 1);
    if (value >= 0 && value <= vsbPicPos->maximum() && value < m_list.PageCount)
      vsbPicPos->setValue(int(value));
  }
  // A page that is no number or out of range: the box shows the page shown again.
  txtPage->setText(QString::number(vsbPicPos->value() + 1));
}

bool frmComment::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtPage) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        txtPage_Entered();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
      // Focus moving to another control of the dialog, not the dialog losing its activation
      // (another window, or the dialog closing).
      txtPage_Entered();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmComment::keyPressEvent(QKeyEvent* event) {
  // No button answers Escape by itself.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
