// The comment dialog "FRNコメント設定": edits the comment of one image entry (the text after the
// entry's first "/") while showing its file name, picture and page number, and pages through
// all image entries without closing. Leaving a page stores its comment; the main window's list,
// thumbnail box, page cursor and preview follow the page shown through the list's clicked().
#pragma once

#include <functional>

#include "dialogs/dialog_frame.h"
#include "imagelist/image_list.h"
#include "settings/settings_store.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class ThumbnailLoader;

class CommentDialog : public FramedDialog {
  Q_OBJECT

 public:
  // Opens on the list's current entry (the Load of the dialog runs here). list and settings
  // outlive the dialog; outputFolder is the main window's output-folder text, whose parent holds
  // the "images" folder; mainThumbView is the main window's ThumbView, called by OK and Cancel.
  CommentDialog(album::ImageList& list, const album::Settings& settings, const QString& outputFolder,
                std::function<void()> mainThumbView, QWidget* parent = nullptr);
  ~CommentDialog() override;

  // Shows the entry at list position li: its file part, its comment and its picture (fitted
  // into the square, the right way up, loaded without blocking).
  void ThumbView(int li);
  // Writes file part and comment back into the list's current entry.
  void AddComment();
  // True while the picture of the entry shown is still being loaded.
  bool isLoadingPicture() const { return m_loadingPicture; }

 signals:
  // The picture area has its final state for the entry shown: a picture, or empty.
  void pictureSettled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The side of the picture square in twips, and its top-left corner.
  static constexpr double kPictureTwips = 4095;
  static constexpr double kPictureLeftTwips = 120;
  static constexpr double kPictureTopTwips = 480;

  void createControls();
  void Load();
  void pictureScrolled(int value);
  void pageEntered();
  void showPicture(quint64 token, const QImage& image, QSize naturalSize);

  QLabel* m_fileNameLabel;
  QLineEdit* m_pageEdit;
  QLabel* m_pageCountLabel;
  QLabel* m_pictureBox;
  QScrollBar* m_pictureScrollBar;
  QPlainTextEdit* m_commentEdit;

  album::ImageList& m_list;
  const album::Settings& m_settings;
  QString m_outputFolder;
  std::function<void()> m_mainThumbView;
  ThumbnailLoader* m_loader;
  bool m_loadingPicture = false;
};
