/*
 * Rebuilds the whole list in one pass: positions are sorted into staying and moving, joined in the
 * new order, then written out with fresh separator lines. Texts, marks and the current entry are
 * gathered from the old list before anything is assigned, since the positions in `order` hold only
 * there.
 */
#include "imagelist/list_reorder.h"

#include <algorithm>
#include <vector>

#include "imagelist/list_procedures.h"

namespace album {

CommandOutcome moveSelectedTo(ImageList& list, int position, const ListOptions& options) {
  LineUnselected(list);
  const int n = list.count();
  position = std::clamp(position, 0, n);

  // The entries as positions, separator lines left out: those that stay, those that move, and
  // how many of those that stay come before the gap.
  std::vector<int> staying, moving;
  staying.reserve(size_t(n));
  // With T = 2 and A, B, line, C, D, moving A to position 4 counts B and C before the gap, which
  // gives B, C, line, A, D.
  size_t before = 0;
  for (int i = 0; i < n; ++i) {
    if (list.entry(i) == ImageList::kSeparator) continue;
    if (list.isSelected(i)) {
      moving.push_back(i);
    } else {
      staying.push_back(i);
      if (i < position) ++before;
    }
  }
  if (moving.empty()) return {};
  std::vector<int> order(staying.begin(), staying.begin() + std::ptrdiff_t(before));
  order.insert(order.end(), moving.begin(), moving.end());
  order.insert(order.end(), staying.begin() + std::ptrdiff_t(before), staying.end());

  const int T = validRowWidth(options.rowWidth);
  const int c = list.currentIndex();
  QStringList entries;
  std::vector<char> marks;
  entries.reserve(n);
  marks.reserve(size_t(n));
  int d = -1, firstMoved = -1;
  for (const int from : order) {
    if ((entries.size() + 1) % (T + 1) == 0) {
      entries << ImageList::kSeparator;
      marks.push_back(0);
    }
    const int at = int(entries.size());
    entries << list.entry(from);
    marks.push_back(list.isSelected(from));
    if (from == c) d = at;
    if (firstMoved < 0 && from == moving.front()) firstMoved = at;
  }
  // Reached when no entry was current or a separator line was.
  if (d < 0) d = firstMoved;

  list.setEnabled(false);
  if (entries != list.entries()) list.assign(std::move(entries));
  list.assignMarks(std::move(marks), d);
  // Renumbering must precede pageCursorAt, which reads the new page numbers.
  GetFilelist(list);
  list.setEnabled(true);

  CommandOutcome outcome;
  outcome.pageCursor = pageCursorAt(list, d);
  outcome.focusList = true;
  outcome.refresh = options.refreshAfterMove;
  return outcome;
}

}  // namespace album
