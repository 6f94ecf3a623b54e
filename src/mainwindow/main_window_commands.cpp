// The commands of the main window: the editing buttons beside the list, "A.D.I.", "実行", the tools
// menu, and the drops on the list and on the output-folder field. The album does the work and says
// what follows (CommandOutcome); the window carries that out.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include "dialogs/comment_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/publish_dialog.h"
#include "generate/generation_run.h"
#include "imagelist/auto_dummy.h"
#include "imagelist/list_commands.h"
#include "imagelist/list_procedures.h"
#include "imagelist/picture_import.h"
#include "imagelist/shared_pages.h"
#include "mainwindow/execute_progress.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/preview_panel.h"
#include "mainwindow/thumbnail_progress.h"
#include "settings/album_file_names.h"
#include "settings/originals_option.h"
#include "tools/image_tidy.h"
#include "widgets/access_keys.h"
#include "widgets/progress_run.h"

using namespace album;

namespace {

// The messages of work done away from the window's thread, shown once it has ended.
class CollectedMessages : public Prompt {
 public:
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString&) override { return false; }
  QStringList messages;
};

}  // namespace

void MainWindow::applyOutcome(const CommandOutcome& outcome) {
  if (outcome.clearThumb) m_preview->clearThumbnail();
  if (outcome.hideCursor) m_preview->hidePageCursor();
  if (outcome.pageCursor)
    m_preview->setPageCursor(outcome.pageCursor->page, outcome.pageCursor->total);
  if (outcome.thumbView) ThumbView();
  if (outcome.focusList) m_imageListView->setFocus();
  RefreshThumb(outcome.refresh);
}

void MainWindow::autoDummyClicked() {
  recordEdit(m_autoDummyButton->text(), [this] {
    applyOutcome(
        autoDummyInsert(m_list, m_settings, outputFolder(), *m_services.probe, *m_services.prompt));
  });
}

void MainWindow::executeClicked() {
  if (m_generationUnderWay) return;
  // The checks and the completion of the last row on the window's own list, as the user sees
  // them; the pages then from copies, off the window's thread. Nothing the run does reaches the
  // list, the fields or the settings, so the window may be used while it goes.
  const FormFields fields = collectFields();
  if (checkGeneration(appFolder(), m_settings, fields, m_list, *m_services.prompt) !=
      RunReport::Stop::None)
    return;
  DummyControl(m_list, m_settings.rowWidth());
  const QScopedValueRollback underWay(m_generationUnderWay, true);
  const RunReport report = runGenerationWithProgress(
      this,
      {appFolder(), m_settings, fields, m_list.entries(),
       PublishDialog::publicAddressOf(destinationProject())},
      *m_services.prompt,
      *m_services.clock, [this](const QString& text) { setCaption(text); }, caption());
  m_settings.answers = report.answers;
  // What could not be written is told once the run has ended; the preview is left as it was
  // until its next refresh.
  QStringList lines;
  for (const QString& text : {cancelMessage(report), failureMessage(report)})
    if (!text.isEmpty()) lines << text;
  if (!lines.isEmpty()) m_services.prompt->showMessage(lines.join(u'\r'));
  if (!report.notes.isEmpty()) m_services.prompt->showMessage(report.notes.join(u'\r'));
}

void MainWindow::moveUnusedImagesClicked() {
  // The tidy-up reads every entry and moves every file of the picture folders: away from the
  // window's thread, on a copy of the entries, under a dialog once it takes long. What it tells
  // the user is shown here afterwards.
  GetFilelist(m_list);
  ProgressRun dialog(this, withoutAccessKey(m_moveUnusedImagesAction->text()),
                     QStringLiteral("使っていない画像ファイルを移動しています…"),
                     ProgressRun::Cancel::None);
  const QStringList messages = dialog.run([entries = m_list.entries(), folder = outputFolder()] {
    CollectedMessages prompt;
    ImageList list;
    list.assign(entries);
    tidyImages(list, folder, prompt);
    return prompt.messages;
  });
  for (const QString& message : messages) m_services.prompt->showMessage(message);
}

void MainWindow::makeThumbnailsClicked() {
  const ThumbnailJob job = ThumbnailJob::forAlbum(appFolder(), m_settings, collectFields(), m_list);
  const ThumbnailReport report = makeThumbnailsWithProgress(this, job);
  // The page shown asked for thumbnails that may be there now: it shows them while the report
  // is read.
  m_preview->reloadShownPage();
  ThumbnailReport told = report;
  told.withPlace.clear();  // asked about below, with its remedies
  m_services.prompt->showMessage(told.lines().join(u'\r'));
  if (!report.withPlace.isEmpty())
    m_settings.answers.places = askAboutPlaces(*m_services.prompt, report.withPlace);
}

QString MainWindow::destinationProject() const {
  // The destination belongs to the project file read or saved last, as `--publish` of that file
  // finds it; otherwise to the window's own settings file.
  return hasProjectFileExtension(m_lastFileName, Qt::CaseInsensitive)
             ? m_lastFileName
             : appFolder() + settingsFileName();
}

void MainWindow::publishClicked() {
  PublishDialog dialog(this, outputFolder(), destinationProject(), *m_services.prompt);
  dialog.setAlbumHeader(header());
  dialog.followPlaceAnswer(m_settings.answers.places);
  dialog.exec();
}

void MainWindow::listFilesDropped(const QStringList& paths) {
  // The drop is answered at once (the program the files come from waits for that); the copies
  // follow from the event loop.
  QMetaObject::invokeMethod(
      this, [this, paths] { importDroppedPictures(paths); }, Qt::QueuedConnection);
}

void MainWindow::importDroppedPictures(const QStringList& paths) {
  if (!paths.isEmpty()) offerOutputFolderForPictures();
  const PictureImport import(albumForPictures(), paths);
  ProgressRun dialog(this, QStringLiteral("画像を追加する"),
                     QStringLiteral("画像をimagesフォルダにコピーしています…"));
  UiThreadPrompt prompt(*m_services.prompt);
  const auto show = dialog.progress();
  const ImportProgress progress = [show](int done, int total, const QString& name) {
    show(done, total,
         name.isEmpty() ? QString()
                        : QStringLiteral("画像をimagesフォルダにコピーしています (%1/%2)\n%3")
                              .arg(done + 1)
                              .arg(total)
                              .arg(name));
  };
  const std::atomic<bool>& cancel = dialog.cancelFlag();
  const ImportReport report = dialog.run(
      [&import, &prompt, progress, &cancel] { return import.run(prompt, progress, cancel); });
  recordEdit(QStringLiteral("画像の追加"), [&] {
    applyOutcome(dropFilesOnList(m_list, report.names, m_settings));
  });
  // The pictures are on the list page now: the preview follows as after the other changes, the
  // list left as the drop made it.
  m_preview->refreshLeavingList(m_settings.refreshAfterEdit());
  QStringList lines;
  if (const QString message = report.message(); !message.isEmpty()) lines << message;
  if (report.noAlbumFolder) lines << noOutputFolderHint();
  QStringList listed;
  for (const QString& entry : m_list.entries()) listed << GetFN(entry);
  lines << sharedPageWarnings(listed, report.names);
  if (!lines.isEmpty()) m_services.prompt->showMessage(lines.join(u'\r'));
}

void MainWindow::outputFolderDropped(const QStringList& paths) {
  recordEdit(m_outputFolderLabel->text().trimmed(), [&] {
    const OutputFolderDrop drop = dropOnOutputFolder(paths, m_settings);
    if (drop.text && *drop.text != m_outputFolderEdit->toPlainText())
      m_outputFolderEdit->setPlainText(*drop.text);
    applyOutcome(drop.outcome);
  });
}

void MainWindow::optionsClicked() {
  // Loaded afresh at each opening, modal, owned by the main window.
  const QRectF place = windowTwips();
  OptionsDialog dialog(m_settings, m_list, appFolder(), place.topLeft().toPoint(),
                       *m_services.prompt, this);
  recordEdit(m_optionsAction->text(), [&] { dialog.exec(); });
  // The row width, the template folder and the page's values lay the list page out anew.
  m_preview->refreshLeavingList(m_settings.refreshAfterEdit());
}

void MainWindow::listRowDoubleClicked() {
  // The first click of the double click made the entry current and showed it.
  const int current = m_list.currentIndex();
  if (current < 0 || current >= m_list.count() || isSpecialEntry(m_list.entry(current))) return;
  CommentDialog dialog(
      m_list, m_settings, outputFolder(), [this] { ThumbView(); }, this);
  recordEdit(QStringLiteral("コメント"), [&] { dialog.exec(); });
  // The comments stand on the list page.
  m_preview->refreshLeavingList(m_settings.refreshAfterEdit());
}
