// The output folder chosen by dialog: 「出力フォルダを選ぶ…」 at the top of 「ファイル」, a double
// click on 「File Path」, and the offer made when pictures are dropped before there is an output
// folder to copy them to. A chosen folder is set exactly as a drop of it on the field sets it.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>

#include "imagelist/album_paths.h"
#include "imagelist/list_commands.h"
#include "mainwindow/main_window.h"
#include "widgets/access_keys.h"
#include "widgets/double_click.h"

using namespace album;

namespace {

const QString kChooseCommand = QStringLiteral("出力フォルダを選ぶ…");

}  // namespace

void MainWindow::createOutputFolderCommand() {
  // First in the menu: the output folder is the first thing a new album needs.
  QAction* first = m_fileMenu->actions().value(0);
  m_chooseOutputFolderAction = new QAction(withAccessKey(kChooseCommand, u'D'), m_fileMenu);
  m_chooseOutputFolderAction->setObjectName(QStringLiteral("mnuOutputFolder"));
  m_fileMenu->insertAction(first, m_chooseOutputFolderAction);
  m_fileMenu->insertSeparator(first);
  connect(m_chooseOutputFolderAction, &QAction::triggered, this, [this] { chooseOutputFolder(); });
  DoubleClickCommand::install(m_outputFolderEdit->viewport(), [this] { chooseOutputFolder(); });
}

bool MainWindow::chooseOutputFolder() {
  const QString current = outputFolder();
  const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : appFolder();
  const std::optional<QString> chosen = m_services.folderChooser->chooseFolder(
      this, QStringLiteral("出力フォルダ (htmlファイルを格納するフォルダ) を選ぶ"), start);
  if (!chosen) return false;
  outputFolderDropped({*chosen});
  return true;
}

AlbumPaths MainWindow::albumForPictures() const {
  // The field's own word for a drop that was no folder names no output folder: pictures copied
  // "beside" it would land in the application folder's images.
  const QString text = m_outputFolderEdit->toPlainText();
  if (text == kNoSuchFolder && !QFileInfo(outputFolder()).isDir()) return {};
  return AlbumPaths::ofOutputFolder(outputFolder());
}

bool MainWindow::offerOutputFolderForPictures() {
  if (albumForPictures().hasAlbumFolder()) return true;
  const bool wanted = m_services.prompt->askYesNo(QStringLiteral(
      "出力フォルダがまだ決まっていないため、画像をコピーする先 (出力フォルダと同じ階層の images "
      "フォルダ) がありません。\r"
      "出力フォルダをいま選びますか？（いいえ: 画像の名前だけを一覧に加え、画像はコピーしません）"));
  return wanted && chooseOutputFolder() && albumForPictures().hasAlbumFolder();
}

QString MainWindow::noOutputFolderHint() {
  return QStringLiteral(
             "画像をコピーするには、「ファイル」→「%1」(または File Path へのフォルダのドロップ) "
             "で出力フォルダを決めてから、画像をもう一度一覧にドロップしてください。"
             "いま加えた名前は delete で一覧から外せます。")
      .arg(kChooseCommand);
}
