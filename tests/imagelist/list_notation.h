// A compact way to write an image list in a table of cases: entries separated by blanks, "|" for
// a separator line, "D" for a dummy entry, "S" for a spacer entry, a leading "*" for a selected
// entry. "a *b | S D" is a, b (selected), a separator line, a spacer entry and a dummy entry.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "imagelist/image_list.h"
#include "imagelist/list_procedures.h"

namespace list_notation {

inline QString entryOf(const QString& token) {
  if (token == u"|") return album::ImageList::kSeparator;
  if (token == u"D") return album::ImageList::kDummy;
  if (token == u"S") return album::ImageList::kSpacer;
  return token;
}

inline QString tokenOf(const QString& entry) {
  if (entry == album::ImageList::kSeparator) return QStringLiteral("|");
  if (entry == album::ImageList::kDummy) return QStringLiteral("D");
  if (entry == album::ImageList::kSpacer) return QStringLiteral("S");
  return entry;
}

// Fills the list from the notation: texts and marks, with `current` as the current entry
// (-1: none). No click is raised.
inline void fill(album::ImageList& list, const QString& notation, int current = -1) {
  QStringList entries;
  std::vector<char> marks;
  for (QString token : notation.split(u' ', Qt::SkipEmptyParts)) {
    const bool selected = token.startsWith(u'*') && token.size() > 1;
    if (selected) token.remove(0, 1);
    entries << entryOf(token);
    marks.push_back(selected);
  }
  list.assign(entries);
  list.assignMarks(marks, current);
}

// Numbers the list as a list of `pages` pictures is numbered, so that a test can tell whether a
// command numbered the list it fills afterwards anew: filling leaves the numbering as it is.
inline void numberAsPages(album::ImageList& list, int pages) {
  QStringList names;
  for (int i = 0; i < pages; ++i) names << QStringLiteral("page%1.jpg").arg(i);
  list.assign(names);
  album::GetFilelist(list);
}

// The list in the notation, marks included.
inline QString show(const album::ImageList& list) {
  QStringList tokens;
  for (int i = 0; i < list.count(); ++i)
    tokens << (list.isSelected(i) ? QStringLiteral("*") : QString()) + tokenOf(list.entry(i));
  return tokens.join(u' ');
}

}  // namespace list_notation
