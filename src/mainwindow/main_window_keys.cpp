// The keys of the main window and the menu commands added beside the designed ones: the
// shortcuts of the commands, 「ブラウザで開く」, 「最近使ったプロジェクト」, 「終了」 and the menu
// 「ヘルプ」.
//
// A key stands for a button or a menu command and does exactly what a click on it does. The
// keys that act on the list's entries (Delete, Alt+Up, Alt+Down) belong to the list: in a text
// field Delete deletes text. The others hold in the whole window; the text fields do not use
// them (a field takes the keys it edits with before any shortcut sees them).
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include "dialogs/help_dialog.h"
#include "generate/list_page.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/preview_panel.h"
#include "mainwindow/recent_projects_menu.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "preview/page_context_menu.h"
#include "settings/recent_projects.h"
#include "widgets/access_keys.h"

using namespace album;

void MainWindow::createKeys() {
  m_readAction->setShortcut(QKeySequence::Open);
  m_saveAction->setShortcut(QKeySequence::Save);

  const auto key = [this](const QKeySequence& sequence, QWidget* owner,
                          Qt::ShortcutContext context, const char* name, auto command) {
    auto* shortcut = new QShortcut(sequence, owner);
    shortcut->setObjectName(QString::fromLatin1(name));
    shortcut->setContext(context);
    connect(shortcut, &QShortcut::activated, this, command);
  };
  // Both Enter keys: the main one (Return) and the keypad's.
  for (const QKeyCombination enter : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter})
    key(enter, this, Qt::WindowShortcut, "keyExecute", [this] { m_executeButton->click(); });
  // 「更新」's own command: it holds also where the narrow window hides the button.
  key(Qt::Key_F5, this, Qt::WindowShortcut, "keyRefresh",
      [this] { RefreshThumb(PreviewRefresh::ShowCurrentPage); });
  key(QKeySequence::Delete, m_imageListView, Qt::WidgetShortcut, "keyDelete",
      [this] { m_deleteButton->click(); });
  key(Qt::ALT | Qt::Key_Up, m_imageListView, Qt::WidgetShortcut, "keyUp",
      [this] { m_moveUpButton->click(); });
  key(Qt::ALT | Qt::Key_Down, m_imageListView, Qt::WidgetShortcut, "keyDown",
      [this] { m_moveDownButton->click(); });
}

void MainWindow::extendMenus() {
  m_fileMenu->addSeparator();
  m_openInBrowserAction =
      m_fileMenu->addAction(withAccessKey(QStringLiteral("ブラウザで開く"), u'B'));
  m_openInBrowserAction->setObjectName(QStringLiteral("mnuOpenInBrowser"));
  m_openInBrowserAction->setToolTip(QStringLiteral("一覧ページをいつものブラウザで開きます"));
  m_fileMenu->addSeparator();
  // The list is the application folder's, like frn.ini.
  m_recentMenu =
      new RecentProjectsMenu(withAccessKey(QStringLiteral("最近使ったプロジェクト"), u'R'),
                             [this] { return appFolder() + recentProjectsFileName(); }, this);
  m_fileMenu->addMenu(m_recentMenu);
  m_fileMenu->addSeparator();
  m_quitAction = m_fileMenu->addAction(withAccessKey(QStringLiteral("終了"), u'X'));
  m_quitAction->setObjectName(QStringLiteral("mnuQuit"));
  m_quitAction->setShortcut(QKeySequence::Quit);

  m_helpMenu = menuBar()->addMenu(withAccessKey(QStringLiteral("ヘルプ"), u'H'));
  m_helpMenu->setObjectName(QStringLiteral("mnuHelp"));
  m_helpAction = m_helpMenu->addAction(withAccessKey(QStringLiteral("使い方"), u'U'));
  m_helpAction->setObjectName(QStringLiteral("mnuHowTo"));
  m_versionAction = m_helpMenu->addAction(withAccessKey(QStringLiteral("バージョン情報"), u'A'));
  m_versionAction->setObjectName(QStringLiteral("mnuVersion"));

  connect(m_openInBrowserAction, &QAction::triggered, this, &MainWindow::openListPageInBrowser);
  connect(m_recentMenu, &RecentProjectsMenu::chosen, this, &MainWindow::recentProjectChosen);
  // Closing runs the shut-down, which saves frn.ini, as the close box does.
  connect(m_quitAction, &QAction::triggered, this, &QWidget::close);
  connect(m_helpAction, &QAction::triggered, this, &MainWindow::helpClicked);
  connect(m_versionAction, &QAction::triggered, this, &MainWindow::versionClicked);
  m_preview->contextMenu()->setOpenInBrowser(
      [this](const QUrl& address) { openInBrowser(address); });
}

void MainWindow::rememberProject(const QString& path) { m_recentMenu->remember(path); }

void MainWindow::recentProjectChosen(const QString& path) {
  // Gone since the menu was filled (deleted, a drive taken away): say so, and the entry goes.
  if (!QFileInfo(path).isFile()) {
    m_recentMenu->forget(path);
    m_services.prompt->showMessage(
        QStringLiteral("プロジェクトファイルが見つかりません。最近使ったプロジェクトから外しました。\r") +
        path);
    return;
  }
  // One that is no longer a project file (overwritten by something else) goes too; the read
  // has said why.
  if (!readProject(path)) m_recentMenu->forget(path);
}

void MainWindow::openListPageInBrowser() {
  const QString listPage = joinPath(outputFolder(), header() + kListPageSuffix);
  if (outputFolder().isEmpty() || !FileExists(listPage)) {
    m_services.prompt->showMessage(
        QStringLiteral("一覧ページがまだありません。「実行」か「更新」で作ってから開いてください。\r") +
        listPage);
    return;
  }
  openInBrowser(QUrl::fromLocalFile(listPage));
}

void MainWindow::openInBrowser(const QUrl& address) {
  // A file is opened as a file: the desktop finds no file named with the place in the page.
  QUrl shown = address;
  if (shown.isLocalFile()) shown.setFragment(QString());
  if (!m_services.browser->open(shown))
    m_services.prompt->showMessage(
        QStringLiteral("ブラウザを起動できませんでした。このページを開くプログラムがデスクトップに"
                       "設定されているか確かめてください。\r") +
        (shown.isLocalFile() ? shown.toLocalFile() : shown.toString()));
}

void MainWindow::helpClicked() {
  HelpDialog dialog(this);
  dialog.exec();
}

void MainWindow::versionClicked() { m_services.prompt->showMessage(versionText(appFolder())); }
