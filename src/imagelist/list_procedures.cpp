#include "imagelist/list_procedures.h"

#include <algorithm>

namespace album {

namespace {

// How many dummies after the first `entries` entries close the last row: every row of T
// entries ends with a separator line, the last with the list's end.
int closingDummies(int entries, int T) { return (T + 1 - (entries + 1) % (T + 1)) % (T + 1); }

}  // namespace

QString GetFN(QStringView entry) {
  const qsizetype slash = entry.indexOf(u'/');
  return (slash < 0 ? entry : entry.left(slash)).toString();
}

QString GetComment(QStringView entry) {
  const qsizetype slash = entry.indexOf(u'/');
  return slash < 0 ? QString() : entry.mid(slash + 1).toString();
}

bool isSpecialEntry(QStringView entry) {
  return entry == ImageList::kSeparator || entry == ImageList::kDummy ||
         entry == ImageList::kSpacer;
}

void GetFilelist(ImageList& list) {
  if (list.isEmpty()) return;
  list.m_pageIndex.assign(list.count(), -1);
  int n = 0;
  for (int i = 0; i < list.count(); ++i)
    if (!isSpecialEntry(list.entry(i))) list.m_pageIndex[n++] = i;
  list.m_pageCount = n;
}

int SearchFN(const ImageList& list, int index) {
  const int last = list.pageCount() - 1;
  for (int p = 0; p < last; ++p)
    if (p < int(list.pageIndex().size()) && list.pageIndex()[p] == index) return p;
  return last < 0 ? 0 : last;
}

void appendInRowForm(ImageList& list, const QString& text, int T) {
  T = validRowWidth(T);
  if ((list.count() + 1) % (T + 1) == 0) list.addItem(ImageList::kSeparator);
  list.addItem(text);
}

void ReForm(ImageList& list, int T, int index) {
  T = validRowWidth(T);
  index = std::clamp(index, 0, list.count());
  list.setEnabled(false);
  QStringList entries = list.entries().mid(0, index);
  std::vector<char> marks(entries.size(), 0);
  int current = -1;
  for (int i = 0; i < index; ++i) {
    marks[i] = list.isSelected(i);
    if (marks[i]) current = i;
  }
  entries.reserve(list.count() + list.count() / (T + 1) + 1);
  for (int i = index; i < list.count(); ++i) {
    const QString& text = list.entry(i);
    if (text == ImageList::kSeparator) continue;
    if ((entries.size() + 1) % (T + 1) == 0) {
      entries << ImageList::kSeparator;
      marks.push_back(0);
    }
    entries << text;
    marks.push_back(list.isSelected(i));
    if (marks.back()) current = int(entries.size()) - 1;
  }
  list.assign(std::move(entries));
  list.assignMarks(std::move(marks), current);
  list.setEnabled(true);
}

void DummyControl(ImageList& list, int T) {
  T = validRowWidth(T);
  if (list.isEmpty()) return;
  // The dummies that close the last row are taken away and put back, which on a list of
  // 100,000 entries costs the view a new layout for each of them, on every click. When the tail
  // holds only dummies, as many as the row needs, the entries come out as they were: only what
  // the taking away does besides is done (their marks go, and a current row among them moves
  // to the row before them), without a click, and the rows stay.
  int tail = 0;
  bool dummiesOnly = true;
  for (int i = list.count() - 1; i >= 0 && dummiesOnly; --i) {
    const QString& entry = list.entry(i);
    if (entry == ImageList::kDummy)
      ++tail;
    else if (entry == ImageList::kSeparator)
      dummiesOnly = false;
    else
      break;
  }
  const int kept = list.count() - tail;
  if (dummiesOnly && closingDummies(kept, T) == tail) {
    const bool enabled = list.isEnabled();
    list.setEnabled(false);
    for (int i = kept; i < list.count(); ++i) list.setSelected(i, false);
    if (list.currentIndex() >= kept) list.setCurrentIndex(kept - 1);
    list.setEnabled(enabled);
    GetFilelist(list);
    return;
  }
  while (!list.isEmpty() && (list.entry(list.count() - 1) == ImageList::kDummy ||
                             list.entry(list.count() - 1) == ImageList::kSeparator))
    list.removeItem(list.count() - 1);
  for (int n = closingDummies(list.count(), T); n > 0; --n) DummyInsert(list, list.count());
  GetFilelist(list);
}

void DummyInsert(ImageList& list, int number) { list.insertItem(number, ImageList::kDummy); }

void SpacerInsert(ImageList& list, int number) { list.insertItem(number, ImageList::kSpacer); }

void DummyClear(ImageList& list) {
  // One change of the model for every dummy: removed one at a time, a list of 100,000 entries
  // shifts its rows and has its view follow a thousand times over. The marks stay with their
  // entries, and a current dummy hands the current row on as a removal does: to the entry
  // after it, or to the last one when none follows.
  const int current = list.currentIndex();
  QStringList kept;
  std::vector<char> marks;
  kept.reserve(list.count());
  marks.reserve(list.count());
  int newCurrent = -1;
  for (int i = 0; i < list.count(); ++i) {
    if (list.entry(i) == ImageList::kDummy) continue;
    if (current >= 0 && newCurrent < 0 && i >= current) newCurrent = int(kept.size());
    kept << list.entry(i);
    marks.push_back(list.isSelected(i));
  }
  if (kept.size() == list.count()) return;
  if (current >= 0 && newCurrent < 0) newCurrent = int(kept.size()) - 1;
  list.assign(std::move(kept));
  list.assignMarks(std::move(marks), newCurrent);
}

void LineUnselected(ImageList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (list.isSelected(i) && list.entry(i) == ImageList::kSeparator) list.setSelected(i, false);
}

void UnSelect(ImageList& list) {
  for (int i = 0; i < list.count(); ++i) list.setSelected(i, false);
}

}  // namespace album
