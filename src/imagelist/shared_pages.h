// Entries whose pages have one name: a picture's page is named after its base name, so
// IMG_0200.HEIC and IMG_0200.MOV both write IMG_0200.html, and on a file system that ignores
// case (a memory card, most web hosts' disks seen from Windows or a Mac) so do IMG_0200.jpg and
// img_0200.png. The run writes them in its order and the page written last remains; these say
// so beforehand (a drop, --add) and afterwards (実行, --generate), naming the entries.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace album {

struct SharedPage {
  QStringList entries;  // the entries' file names, each once, in list order
  QStringList pages;    // their pages' names, each once, in the same order ("IMG_0200.html")
};

// The groups of two or more different file names among names (the list's entries' file names
// in list order; special entries, repeats and names with a folder in them passed over) whose
// pages share a name, told apart by case at most. A name listed twice is one picture, whose
// page shows it whichever is written last: it makes no group.
QList<SharedPage> sharedPages(const QStringList& names);

// The warning for each group that holds one of added (names just brought into the list).
QStringList sharedPageWarnings(const QStringList& names, const QStringList& added);

// After a run: the group's page holds kept's page; the others' were written over.
QString sharedPageNote(const SharedPage& shared, const QString& kept);

}  // namespace album
