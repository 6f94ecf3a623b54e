#include "imagelist/list_commands.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "imagelist/list_procedures.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace album {

namespace {

enum class Direction { Up, Down };

// The move works on a map of positions and a copy of the marks, and writes back only the rows
// whose text changed, then all marks and the current entry at once. A block of k selected
// entries thus costs O(k) model signals instead of several per single move, and the pages are
// numbered once at the end: the numbering between two single moves is read by nobody, so
// numbering after every move and numbering once give the same PageIndex and PageCount.
CommandOutcome move(ImageList& list, const ListOptions& options, Direction direction) {
  LineUnselected(list);
  const int c = list.currentIndex();
  if (list.isEmpty()) return {};

  CommandOutcome outcome;
  outcome.focusList = true;
  list.setEnabled(false);

  const int n = list.count();
  const int edge = direction == Direction::Up ? 0 : n - 1;
  if (list.isSelected(edge)) {
    list.setEnabled(true);
    return outcome;
  }

  // from[p]: the position whose text now stands at p. Texts only change places, so the model's
  // own texts are read through this map rather than copied.
  std::vector<int> from(n);
  std::iota(from.begin(), from.end(), 0);
  auto text = [&](int p) -> const QString& { return list.entry(from[p]); };
  std::vector<char> marks(n);
  for (int i = 0; i < n; ++i) marks[i] = list.isSelected(i);
  int first = n, last = -1;  // the range of rows whose text changed
  int d = 0;                 // never set: counts as position 0

  const int dir = direction == Direction::Up ? -1 : 1;
  auto step = [&](int i) {
    if (!marks[i]) return;
    const int neighbour = i + dir;
    const int s =
        neighbour >= 0 && neighbour < n && text(neighbour) == ImageList::kSeparator ? 2 : 1;
    const int j = i + dir * s;
    // A list in row form always has an entry there; a hand-damaged one may not, and then the
    // entry stays rather than leaving the list.
    if (j < 0 || j >= n) return;
    if (i == c) d = j;
    std::swap(from[i], from[j]);
    marks[j] = 1;
    marks[i] = 0;
    first = std::min({first, i, j});
    last = std::max({last, i, j});
  };
  if (direction == Direction::Up)
    for (int i = 0; i < n; ++i) step(i);
  else
    for (int i = n - 1; i >= 0; --i) step(i);

  if (last >= 0) {
    QStringList changed;
    for (int p = first; p <= last; ++p) changed << text(p);
    for (int p = first; p <= last; ++p) list.setEntry(p, changed[p - first]);
  }
  list.assignMarks(std::move(marks), d);
  if (last >= 0) GetFilelist(list);

  outcome.pageCursor = pageCursorAt(list, d);
  outcome.refresh = options.refreshAfterMove;
  list.setEnabled(true);
  return outcome;
}

// The fillers go in with one change of the model, then each selected entry is selected again
// from the bottom up. A row insertion per entry would make the view lay out the whole list
// again for each, which at a hundred thousand entries holds the window. Every click still sees
// its own entry current; the last, which decides what the window shows, sees the list exactly
// as inserting one by one would have left it.
CommandOutcome insertBelowSelected(ImageList& list, const ListOptions& options,
                                   const QString& filler) {
  LineUnselected(list);
  const int n = list.count();
  QStringList entries;
  std::vector<char> marks;
  std::vector<int> reselect;  // the new places of the selected entries, top first
  entries.reserve(n + n / 8);
  marks.reserve(size_t(n) + size_t(n) / 8);
  for (int i = 0; i < n; ++i) {
    entries << list.entry(i);
    marks.push_back(list.isSelected(i));
    if (!list.isSelected(i)) continue;
    reselect.push_back(int(entries.size()) - 1);
    entries << filler;
    marks.push_back(0);
  }
  if (!reselect.empty()) {
    list.assign(std::move(entries));
    list.assignMarks(std::move(marks), -1);
    for (auto at = reselect.rbegin(); at != reselect.rend(); ++at) list.setSelected(*at, true);
  }
  ReForm(list, options.rowWidth);
  GetFilelist(list);
  CommandOutcome outcome;
  outcome.focusList = true;
  outcome.refresh = options.refreshAfterEdit;
  return outcome;
}

}  // namespace

PageCursorText pageCursorAt(const ImageList& list, int d) {
  return {QString::number(SearchFN(list, d) + 1),
          QStringLiteral("/") + QString::number(list.pageCount())};
}

CommandOutcome moveUp(ImageList& list, const ListOptions& options) {
  return move(list, options, Direction::Up);
}

CommandOutcome moveDown(ImageList& list, const ListOptions& options) {
  return move(list, options, Direction::Down);
}

CommandOutcome deleteSelected(ImageList& list, const ListOptions& options) {
  CommandOutcome outcome;
  outcome.clearThumb = true;
  LineUnselected(list);
  // Removed in one change of the model rather than row by row (see insertBelowSelected). No
  // mark outlives the removal, so the layout that follows leaves no row current whatever the
  // removals would have made current on their way.
  int p = -1;
  QStringList kept;
  kept.reserve(list.count());
  for (int i = 0; i < list.count(); ++i) {
    if (!list.isSelected(i))
      kept << list.entry(i);
    else if (p < 0)
      p = i;
  }
  if (p >= 0) list.assign(std::move(kept));
  ReForm(list, options.rowWidth);
  outcome.focusList = true;
  if (p > 0) {
    if (p > list.count()) p = list.count();
    // In row form the first entry is never a separator line, so it survives the deletion and
    // p - 1 is a position; a list that is not in row form could leave nothing above p.
    if (p - 1 < list.count()) {
      list.setSelected(p - 1, true);
      list.setSelected(p - 1, false);
    }
  }
  GetFilelist(list);
  outcome.thumbView = true;
  outcome.refresh = options.refreshAfterEdit;
  return outcome;
}

CommandOutcome clearList(ImageList& list, const ListOptions& options) {
  list.clear();
  CommandOutcome outcome;
  outcome.clearThumb = true;
  outcome.hideCursor = true;
  outcome.refresh = options.refreshAfterEdit;
  return outcome;
}

CommandOutcome insertDummies(ImageList& list, const ListOptions& options) {
  return insertBelowSelected(list, options, ImageList::kDummy);
}

CommandOutcome insertSpacers(ImageList& list, const ListOptions& options) {
  return insertBelowSelected(list, options, ImageList::kSpacer);
}

CommandOutcome clearDummies(ImageList& list, const ListOptions& options) {
  DummyClear(list);
  ReForm(list, options.rowWidth);
  GetFilelist(list);
  CommandOutcome outcome;
  outcome.thumbView = true;
  outcome.refresh = options.refreshAfterEdit;
  return outcome;
}

CommandOutcome dropFilesOnList(ImageList& list, const QStringList& paths,
                               const ListOptions& options) {
  const int T = options.rowWidth;
  for (const QString& path : paths) appendInRowForm(list, GetFileName(path), T);
  GetFilelist(list);
  return {};
}

OutputFolderDrop dropOnOutputFolder(const QStringList& paths, const ListOptions& options) {
  OutputFolderDrop result;
  if (paths.isEmpty()) return result;
  QString path = paths.first();
  if (!FolderExists(path)) {
    result.text = kNoSuchFolder;
    return result;
  }
  if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  result.text = path;
  result.outcome.refresh = options.refreshAfterEdit;
  return result;
}

}  // namespace album
