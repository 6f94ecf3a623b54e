#include "imagelist/auto_dummy.h"

#include <QHash>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace album {

namespace {

// The walk writes a new list of texts and marks, handed to the model in one piece: an insertion
// in the middle of the model would send a signal per dummy entry and shift every later row each
// time, and so would one in the middle of a copy. The marks stay with the positions on an
// exchange and move with the rows on an insertion, as they do in the list box: they travel with
// the slots of the walk, not with the texts.
//
// At each slot k of the new list, the text there is examined; a landscape one takes a dummy
// after it, and at an odd slot it first changes places with the text of slot k - 1, which is then
// examined again at slot k + 1.
void walk(ImageList& list, const std::function<bool(const QString& filePart)>& isLandscape) {
  const int current = list.currentIndex();
  QStringList texts;
  std::vector<char> marks;
  texts.reserve(list.count() + list.count() / 2 + 1);
  marks.reserve(list.count() + list.count() / 2 + 1);

  bool inserted = false;
  std::optional<std::pair<QString, char>> displaced;  // a text (with its slot's mark) to examine
  int next = 0;
  while (displaced || next < list.count()) {
    QString text;
    char mark;
    if (displaced) {
      std::tie(text, mark) = std::move(*displaced);
      displaced.reset();
    } else {
      text = list.entry(next);
      mark = list.isSelected(next);
      ++next;
    }
    const qsizetype k = texts.size();
    if (!isLandscape(GetFN(text))) {
      texts << text;
      marks.push_back(mark);
      continue;
    }
    inserted = true;
    if (k % 2 == 1) {
      displaced.emplace(std::exchange(texts.back(), text), mark);
      texts << ImageList::kDummy;
      marks.push_back(0);
    } else {
      texts << text << ImageList::kDummy;
      marks.push_back(mark);
      marks.push_back(0);
    }
  }
  if (!inserted) return;

  // The model's current row is not carried through the walk: the layout that follows sets it
  // from the marks alone.
  list.assign(std::move(texts));
  list.assignMarks(std::move(marks), current < list.count() ? current : -1);
}

// Removes every separator line and dummy entry, keeping the other rows with their marks.
void removeLinesAndDummies(ImageList& list) {
  QStringList texts;
  std::vector<char> marks;
  texts.reserve(list.count());
  marks.reserve(list.count());
  for (int i = 0; i < list.count(); ++i) {
    const QString& text = list.entry(i);
    if (GetFN(text) == ImageList::kSeparator || text == ImageList::kDummy) continue;
    texts << text;
    marks.push_back(list.isSelected(i));
  }
  if (texts.size() == list.count()) return;
  list.assign(std::move(texts));
  list.assignMarks(std::move(marks), -1);
}

}  // namespace

Orientation TateYokoCheck(const QString& outputFolder, const QString& FileName,
                          PictureProbe& probe) {
  const std::optional<QString> path = AlbumPaths::ofOutputFolder(outputFolder).picture(FileName);
  if (!path || !FileExists(*path)) return Orientation::NoFile;
  const std::optional<QSize> size = probe.size(*path);
  // A file that is there but holds no picture the reader knows counts like a missing one: not
  // landscape, and the walk goes on.
  if (!size) return Orientation::NoFile;
  const int h = size->height();
  const int w = size->width();
  if (h > w) return Orientation::Portrait;
  if (h < w) return Orientation::Landscape;
  return Orientation::Square;
}

bool isLandscapeByName(const QString& filePart) { return GetBaseName(filePart).endsWith(u'H'); }

void HVName(ImageList& list) { walk(list, &isLandscapeByName); }

void HVSize(ImageList& list, const QString& outputFolder, PictureProbe& probe) {
  // An entry displaced by an exchange is examined twice, and a name may stand in the list more
  // than once; the picture does not change during the walk, so each name is measured once.
  QHash<QString, bool> known;
  walk(list, [&](const QString& filePart) {
    if (filePart == ImageList::kDummy) return false;
    auto it = known.constFind(filePart);
    if (it != known.constEnd()) return *it;
    const bool landscape = TateYokoCheck(outputFolder, filePart, probe) == Orientation::Landscape;
    known.insert(filePart, landscape);
    return landscape;
  });
}

CommandOutcome autoDummyInsert(ImageList& list, const ListOptions& options,
                               const QString& outputFolder, PictureProbe& probe, Prompt& prompt) {
  if (list.isEmpty()) return {};
  if (options.rowWidth != 2) {
    prompt.showMessage(kAdiNeedsTwoColumns);
    return {};
  }
  removeLinesAndDummies(list);
  if (options.landscapeTest == LandscapeTest::ByName)
    HVName(list);
  else
    HVSize(list, outputFolder, probe);
  ReForm(list, 2);
  GetFilelist(list);

  CommandOutcome outcome;
  outcome.thumbView = true;
  outcome.focusList = true;
  outcome.refresh = options.refreshAfterEdit;
  return outcome;
}

}  // namespace album
