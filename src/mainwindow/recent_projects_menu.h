// The submenu 「最近使ったプロジェクト」 of the menu 「ファイル」: the project files read or saved
// last, newest first, numbered as access keys. The list lives in the application folder
// (recent_projects.h) and is read afresh each time the menu opens, so that two windows of the
// same folder show the same list. A file that is no longer there is shown, greyed, for the user
// to recognise, and cannot be chosen.
#pragma once

#include <QMenu>
#include <functional>

class RecentProjectsMenu : public QMenu {
  Q_OBJECT

 public:
  // storeFile: the file in the application folder that keeps the list (known once the window
  // has started up, after its menus are made).
  RecentProjectsMenu(const QString& title, std::function<QString()> storeFile, QWidget* parent);

  // A project file was read or saved: it goes to the top.
  void remember(const QString& path);
  // A project file that is gone or could not be read leaves the list.
  void forget(const QString& path);
  // Fills the menu from the stored list (the menu does this itself when it opens).
  void fill();

 signals:
  void chosen(const QString& path);

 private:
  std::function<QString()> m_storeFile;
};
