// The page the preview shows when it has nothing to show: a page that is missing, or a list
// page that could not be made. Japanese, self-contained (no file, no network), and naming what
// is missing and where, in place of the engine's bare English error.
#pragma once

#include <QString>
#include <QStringList>

// A whole HTML document: the title as its heading, then each detail as a paragraph (a path as
// it stands, breakable anywhere). Every text is escaped.
QString problemPage(const QString& title, const QStringList& details);

// What the pane says of a page file that is not there.
inline const QString kMissingPageTitle = QStringLiteral("ページが見つかりません");
