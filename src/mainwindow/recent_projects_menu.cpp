#include "mainwindow/recent_projects_menu.h"

#include <QFileInfo>

#include "mainwindow/mainwindow_log.h"
#include "settings/recent_projects.h"

using namespace album;

namespace {

// A file name as a menu caption: "&" shows as itself, not as an access key.
QString shownAsIs(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

void store(const RecentProjects& recent, const QString& file) {
  // The list is a convenience: a folder that refuses it loses nothing else.
  const Status written = recent.write(file);
  if (!written.ok) qCWarning(lcMainWindow) << "recent projects not saved:" << written.message();
}

}  // namespace

RecentProjectsMenu::RecentProjectsMenu(const QString& title,
                                       std::function<QString()> storeFile, QWidget* parent)
    : QMenu(title, parent), m_storeFile(std::move(storeFile)) {
  setObjectName(QStringLiteral("mnuRecent"));
  connect(this, &QMenu::aboutToShow, this, &RecentProjectsMenu::fill);
}

void RecentProjectsMenu::remember(const QString& path) {
  RecentProjects recent = RecentProjects::read(m_storeFile());
  recent.add(path);
  store(recent, m_storeFile());
}

void RecentProjectsMenu::forget(const QString& path) {
  RecentProjects recent = RecentProjects::read(m_storeFile());
  recent.remove(path);
  store(recent, m_storeFile());
}

void RecentProjectsMenu::fill() {
  clear();
  const QStringList paths = RecentProjects::read(m_storeFile()).paths();
  if (paths.isEmpty()) {
    addAction(QStringLiteral("（まだありません）"))->setEnabled(false);
    return;
  }
  int number = 0;
  for (const QString& path : paths) {
    ++number;
    const bool there = QFileInfo(path).isFile();
    // The name first, where the eye looks; the folder after it tells namesakes apart.
    const QFileInfo file(path);
    QString caption = QStringLiteral("&%1 %2  (%3)")
                          .arg(number)
                          .arg(shownAsIs(file.fileName()), shownAsIs(file.absolutePath()));
    if (!there) caption += QStringLiteral(" ― 見つかりません");
    QAction* action = addAction(caption);
    action->setData(path);
    action->setToolTip(path);
    action->setEnabled(there);
    connect(action, &QAction::triggered, this, [this, path] { emit chosen(path); });
  }
}
