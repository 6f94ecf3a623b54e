// Start-up and shut-down of the main window, the two file commands of the menu "ファイル" and the
// drop of a project file on the window.
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

#include "generate/captions.h"
#include "mainwindow/colour_field.h"
#include "widgets/designed_controls.h"
#include "widgets/drop_target.h"
#include "mainwindow/main_window.h"
#include "mainwindow/preview_panel.h"
#include "widgets/window_services.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/text_file.h"
#include "settings/album_file_names.h"
#include "settings/app_folder_seed.h"
#include "settings/list_file.h"
#include "settings/settings_file.h"
#include "settings/template_folder.h"

using namespace album;

namespace {

const QStringList kFileFilters = {QStringLiteral("すべてのファイル (*.*)"),
                                  QStringLiteral("frnデータファイル (*.frn)")};
constexpr int kProjectFilterIndex = 2;

QString versionKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

void MainWindow::startUp() {
  // 1. The application folder, fixed for the whole run.
  m_appFolderEdit->setText(ApplicationFolder());
  // A new user's empty folder gets the shipped template folder, start page and list files;
  // nothing that is there already is touched.
  QStringList failures;
  for (const Status& s : seedApplicationFolder(appFolder()).failures) failures << s.message();

  // 2. The settings: read, or created with the defaults (the fields keep their initial values).
  const QString settingsFile = appFolder() + settingsFileName();
  if (FileExists(settingsFile)) {
    readSettingsFile(settingsFile);
    fitOntoScreen();
  } else {
    m_settings = Settings::defaults();
    const CheckedSave created = saveChecked(settingsFile, m_settings, FormFields::firstStart(),
                                            ImageList(), *m_services.prompt, nullptr);
    if (created.saved.outcome == SaveResult::Failed) failures << created.saved.error.message();
    if (created.saved.outcome == SaveResult::Written)
      m_seenVersions.insert(versionKey(settingsFile), created.version);
    // The designed size may be more than a small screen holds.
    fitOntoScreen();
  }
  // A folder the program cannot write into works until the first save; better to know now.
  if (!failures.isEmpty())
    m_services.prompt->showMessage(
        QStringLiteral("プログラムのフォルダに次のファイルを用意できませんでした。\r") +
        failures.join(u'\r'));

  // 3. The drop-down lists.
  for (const QString& name : listFileNames()) AddList(appFolder() + name);

  // 4. and 5. The colour buttons and the caption.
  ColorSet();
  setCaption(idleCaption(caption(), m_settings.TemplatePath));

  // 6. The first preview page: the list page of the output folder, or the start page.
  m_preview->openFirstPage();
}

void MainWindow::AddList(const QString& path) {
  const QString name = GetFileName(path);
  if (name == backgroundColourListFile()) m_backgroundColour->addItems(readListFile(path));
  if (name == textColourListFile()) m_textColour->addItems(readListFile(path));
  if (name == freeSearchListFile()) designed::addItems(m_freeSearchCombo, readListFile(path));
  if (name == freeReplacementListFile())
    designed::addItems(m_freeReplaceCombo, readListFile(path));
}

bool MainWindow::readSettingsFile(const QString& path) {
  // Reading a project replaces the work on screen: that can be undone too.
  bool read = false;
  recordEdit(QStringLiteral("設定の読み込み"), [&] { read = readSettingsFileNow(path); });
  return read;
}

bool MainWindow::readSettingsFileNow(const QString& path) {
  FormFields fields = collectFields();
  ReadResult read;
  const FileVersion version =
      readVersioned(path, [&] { read = ReadFile(path, m_settings, fields, m_list); });
  if (read.opened) m_seenVersions.insert(versionKey(path), version);
  // A file that could not be read or is no text of the format changed nothing: say why, or the
  // user would take the unchanged fields for the file's.
  if (read.accepted && !read.opened) m_services.prompt->showMessage(read.error.message());
  applyFields(fields);
  ColorSet();
  m_preview->clearThumbnail();
  m_preview->hidePageCursor();
  return read.opened;
}

void MainWindow::shutDown() {
  if (m_shutDown) return;
  m_shutDown = true;
  // The old file stays until the new one is whole: SaveFile replaces it in one step. One that
  // another run replaced since (a second window closed, an --add on frn.ini) is asked about.
  const SaveResult saved = saveState(appFolder() + settingsFileName(), Overwrite::Silently);
  if (saved.outcome == SaveResult::Failed)
    m_services.prompt->showMessage(
        QStringLiteral(
            "設定ファイル「frn.ini」を保存できませんでした。この回の設定は失われます。\r") +
        saved.error.message());
}

SaveResult MainWindow::saveState(const QString& path, Overwrite overwrite) {
  const QString key = versionKey(path);
  const auto seen = m_seenVersions.constFind(key);
  const CheckedSave saved =
      saveChecked(path, m_settings, collectFields(), m_list, *m_services.prompt,
                  seen == m_seenVersions.constEnd() ? nullptr : &seen.value(), overwrite);
  // What was written is this window's version of the file; after a No the file stays another
  // run's, and the next save asks again.
  if (saved.saved.outcome == SaveResult::Written) m_seenVersions.insert(key, saved.version);
  return saved.saved;
}

void MainWindow::readClicked() {
  const std::optional<QString> chosen =
      m_services.fileDialogs->openFileName(this, kFileFilters, kProjectFilterIndex, m_lastFileName);
  if (!chosen) return;
  readProject(*chosen);
}

bool MainWindow::readProject(const QString& path) {
  m_lastFileName = path;
  const bool read = readSettingsFile(path);
  // The preview shows the album read.
  m_preview->refreshLeavingList(m_settings.refreshAfterEdit());
  if (!read) return false;
  rememberProject(path);
  return true;
}

void MainWindow::saveClicked() {
  const std::optional<QString> chosen =
      m_services.fileDialogs->saveFileName(this, kFileFilters, kProjectFilterIndex, m_lastFileName);
  if (!chosen) return;
  m_lastFileName = *chosen;
  const SaveResult saved = saveState(*chosen, Overwrite::Ask);
  if (saved.outcome == SaveResult::Written && hasProjectFileExtension(*chosen))
    rememberProject(*chosen);
  if (saved.outcome == SaveResult::Failed)
    m_services.prompt->showMessage(QStringLiteral("設定ファイルを保存できませんでした。\r") +
                                   saved.error.message());
}

// The window takes every drop: one without a project file (a text, web addresses) still
// refreshes the preview.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void MainWindow::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  projectFileDropped(droppedPaths(event->mimeData()));
}

bool MainWindow::isProjectFileDrop(const QStringList& paths) {
  // Only the first file counts, and only by its ending: "frn.ini" is not loaded this way.
  return !paths.isEmpty() && hasProjectFileExtension(paths.first());
}

void MainWindow::projectFileDropped(const QStringList& paths) {
  if (isProjectFileDrop(paths) && readSettingsFile(paths.first())) rememberProject(paths.first());
  RefreshThumb(m_settings.refreshAfterEdit());
}
