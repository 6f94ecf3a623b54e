#include "dialogs/comment_dialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "widgets/thumbnail_loader.h"
#include "widgets/designed_controls.h"

using namespace album;

CommentDialog::CommentDialog(ImageList& list, const Settings& settings, const QString& outputFolder,
                             std::function<void()> mainThumbView, QWidget* parent)
    : FramedDialog(parent),
      m_list(list),
      m_settings(settings),
      m_outputFolder(outputFolder),
      m_mainThumbView(std::move(mainThumbView)),
      m_loader(new ThumbnailLoader(this)) {
  setObjectName(QStringLiteral("frmComment"));
  dialog_frame::setUpDialog(this, QStringLiteral("FRNコメント設定"), 9570, 4740);
  createControls();
  connect(m_loader, &ThumbnailLoader::loaded, this, &CommentDialog::showPicture);
  Load();
  // The dialog is opened to write the comment: typing goes there, not into the page box.
  m_commentEdit->setFocus();
}

CommentDialog::~CommentDialog() {
  // The page box must not run its focus-out handling on a dialog being torn down.
  m_pageEdit->removeEventFilter(this);
}

void CommentDialog::createControls() {
  m_fileNameLabel = new QLabel(this);
  m_fileNameLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_fileNameLabel->setGeometry(pxRect(120, 128, 3255, 255));
  m_pageEdit = new QLineEdit(this);
  m_pageEdit->setAlignment(Qt::AlignRight);
  m_pageEdit->setGeometry(pxRect(3480, 120, 495, 270));
  m_pageEdit->installEventFilter(this);
  m_pageCountLabel = new QLabel(this);
  m_pageCountLabel->setGeometry(pxRect(4000, 160, 495, 255));
  m_pictureBox = new QLabel(this);
  m_pictureBox->setGeometry(
      pxRect(kPictureLeftTwips, kPictureTopTwips, kPictureTwips, kPictureTwips));
  m_pictureBox->hide();
  m_pictureScrollBar = new QScrollBar(Qt::Vertical, this);
  m_pictureScrollBar->setGeometry(pxRect(4320, 480, 255, 4095));

  auto* commentFrame = new QGroupBox(QStringLiteral("Comment"), this);
  commentFrame->setGeometry(pxRect(4920, 120, 4575, 3255));
  m_commentEdit = new QPlainTextEdit(commentFrame);
  m_commentEdit->setGeometry(pxRect(240, 360, 4095, 2655));
  m_commentEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_commentEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_commentEdit->setTabChangesFocus(true);

  QPushButton* okButton =
      designed::button(this, "cmdOk", QStringLiteral("OK"), {}, 5520, 4080, 855, 495);
  QPushButton* cancelButton =
      designed::button(this, "cmdCancel", QStringLiteral("Cancel"), {}, 6720, 4080, 855, 495);
  QPushButton* applyButton =
      designed::button(this, "cmdAplly", QStringLiteral("適用"), {}, 7920, 4080, 855, 495);
  connect(okButton, &QPushButton::clicked, this, [this] {
    AddComment();
    if (m_mainThumbView) m_mainThumbView();
    accept();
  });
  // Cancel keeps the comments stored by "適用" or by leaving a page; the box shown is dropped.
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    if (m_mainThumbView) m_mainThumbView();
    reject();
  });
  connect(applyButton, &QPushButton::clicked, this, &CommentDialog::AddComment);

  dialog_frame::nameControls({{m_fileNameLabel, "lblFileName"},
                              {m_pageEdit, "txtPage"},
                              {m_pageCountLabel, "lblPageCount"},
                              {m_pictureBox, "imgThumb"},
                              {m_pictureScrollBar, "vsbPicPos"},
                              {commentFrame, "fraComment"},
                              {m_commentEdit, "txtComment"}});
}

void CommentDialog::Load() {
  const int current = m_list.currentIndex();
  ThumbView(current);
  GetFilelist(m_list);
  m_pictureScrollBar->setRange(0, qMax(0, m_list.pageCount() - 1));
  m_pictureScrollBar->setSingleStep(1);
  // Any page but the first is a change of the position, which runs its handling at once.
  connect(m_pictureScrollBar, &QScrollBar::valueChanged, this, &CommentDialog::pictureScrolled);
  m_pictureScrollBar->setValue(SearchFN(m_list, current));
  m_pictureScrollBar->setPageStep(m_settings.rowWidth());  // one row of the list page
  m_pageEdit->setText(QString::number(m_pictureScrollBar->value() + 1));
  m_pageCountLabel->setText(QStringLiteral("/") + QString::number(m_list.pageCount()));
}

void CommentDialog::ThumbView(int li) {
  m_pictureBox->hide();
  m_pictureBox->clear();
  const bool valid = li >= 0 && li < m_list.count();
  m_fileNameLabel->setText(valid ? GetFN(m_list.entry(li)) : QString());
  m_commentEdit->setPlainText(valid ? GetComment(m_list.entry(li)) : QString());
  const QString name = m_fileNameLabel->text();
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

void CommentDialog::showPicture(quint64, const QImage& image, QSize naturalSize) {
  m_loadingPicture = false;
  if (image.isNull() || naturalSize.isEmpty()) {
    emit pictureSettled();  // a file that is no picture: the area stays empty
    return;
  }
  // The longer side fills the square; the control is centred in it. Sizes snap to whole
  // pixels, and the centring works on the snapped sizes.
  const float w = float(twips(naturalSize.width())), h = float(twips(naturalSize.height()));
  const float r = h > w ? float(kPictureTwips) / h : float(kPictureTwips) / w;
  const int width = px(r * w), height = px(r * h);
  const float top = float(kPictureTopTwips) + (float(kPictureTwips) - float(twips(height))) / 2;
  const float left = float(kPictureLeftTwips) + (float(kPictureTwips) - float(twips(width))) / 2;
  m_pictureBox->setGeometry(px(left), px(top), width, height);
  m_pictureBox->setScaledContents(true);
  QPixmap pixmap = QPixmap::fromImage(image);
  m_pictureBox->setPixmap(pixmap);
  m_pictureBox->show();
  emit pictureSettled();
}

void CommentDialog::AddComment() {
  const int current = m_list.currentIndex();
  if (current < 0 || current >= m_list.count()) return;
  const QString comment = m_commentEdit->toPlainText();
  m_list.setEntry(current, comment.isEmpty() ? m_fileNameLabel->text()
                                             : m_fileNameLabel->text() + u'/' + comment);
}

void CommentDialog::pictureScrolled(int value) {
  AddComment();  // leaving a page stores its comment
  if (value < 0 || value >= m_list.pageCount() || value >= int(m_list.pageIndex().size())) return;
  const int entry = m_list.pageIndex()[value];
  // Selecting the entry makes it the main list's current entry, which runs the list's click
  // handling once: the main thumbnail box, page cursor and preview follow.
  UnSelect(m_list);
  m_list.setSelected(entry, true);
  ThumbView(m_list.currentIndex());
  m_pageCountLabel->setText(QStringLiteral("/") + QString::number(m_list.pageCount()));
  m_pageEdit->setText(QString::number(value + 1));
}

void CommentDialog::pageEntered() {
  bool ok = false;
  const double number = m_pageEdit->text().trimmed().toDouble(&ok);
  if (ok && std::isfinite(number)) {
    // Halves go to the even neighbour.
    const double value = std::nearbyint(number - 1);
    if (value >= 0 && value <= m_pictureScrollBar->maximum() && value < m_list.pageCount())
      m_pictureScrollBar->setValue(int(value));
  }
  // A page that is no number or out of range: the box shows the page shown again.
  m_pageEdit->setText(QString::number(m_pictureScrollBar->value() + 1));
}

bool CommentDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pageEdit) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        pageEntered();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
      // Focus moving to another control of the dialog, not the dialog losing its activation
      // (another window, or the dialog closing).
      pageEntered();
    }
  }
  return FramedDialog::eventFilter(watched, event);
}
