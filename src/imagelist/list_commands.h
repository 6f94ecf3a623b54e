// The commands the user gives on the image list: the seven buttons beside it, the drop of files
// on it and the drop of a folder on the output-folder field. Each works on the list model alone
// and returns what the window does next (thumbnail box, preview refresh, focus, page cursor), so
// that the logic runs and is tested without a window.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "imagelist/image_list.h"
#include "imagelist/list_options.h"

namespace album {

// The texts of the page cursor: the page box shows `page`, the label beside it `total`.
struct PageCursorText {
  QString page;   // the page number counted from 1, as decimal text ("2")
  QString total;  // "/" followed by the number of pages ("/4")
  bool operator==(const PageCursorText&) const = default;
};
// The page cursor for list position d after a move: SearchFN(d) + 1 and "/" + PageCount.
PageCursorText pageCursorAt(const ImageList& list, int d);

// What follows a command, in the order the window carries it out:
//   1. clearThumb: load an empty picture into the thumbnail box;
//   2. hideCursor: hide the page cursor (its page text is kept);
//   3. pageCursor: set these texts on the page cursor without changing its visibility;
//   4. thumbView: run ThumbView for the current entry;
//   5. focusList: give the list the focus;
//   6. refresh: run RefreshThumb with this refresh (None: no refresh at all).
// A default-constructed outcome means the command did nothing the window must follow up on.
struct CommandOutcome {
  bool thumbView = false;
  PreviewRefresh refresh = PreviewRefresh::None;
  bool focusList = false;
  std::optional<PageCursorText> pageCursor;
  bool clearThumb = false;
  bool hideCursor = false;
  bool operator==(const CommandOutcome&) const = default;
};

// Move up ("up"): every selected entry moves up one slot; one in the first slot of a row jumps
// over the separator line into the last slot of the row above. Separator lines are deselected
// first and never move. When the first entry is selected nothing moves (no message). The current
// entry becomes the new place of the entry that was current, or position 0 when that entry did
// not move. The list is disabled while it is rearranged, so no click is raised; the pages are
// renumbered when anything moved. Outcome: page cursor (SearchFN(d) + 1, "/" + PageCount),
// refresh after a move, focus to the list. An empty list: nothing at all.
CommandOutcome moveUp(ImageList& list, const ListOptions& options);
// Move down ("down"): the mirror image of moveUp; refused when the last entry is selected.
CommandOutcome moveDown(ImageList& list, const ListOptions& options);

// Delete ("delete"): removes every selected entry (separator lines excepted), lays the list out
// again and renumbers. The entry one position above the place of the first removed entry (in the
// new layout) is selected and at once deselected: it becomes the current entry, and the list's
// click is raised for it while the list is enabled. Outcome: clear the thumbnail box first, then
// ThumbView, focus, refresh after an edit.
CommandOutcome deleteSelected(ImageList& list, const ListOptions& options);

// Clear ("clear"): empties the list; the page numbering keeps its values. Outcome: clear the
// thumbnail box, hide the page cursor, refresh after an edit.
CommandOutcome clearList(ImageList& list, const ListOptions& options);

// Dummy insert ("Dummy Insert") and spacer insert ("Spacer Insert"): one dummy (spacer) entry
// directly below every selected entry, worked from the bottom up; each selected entry is
// selected again (which makes it current and raises the list's click while the list is
// enabled). Then the list is laid out again and renumbered. Outcome: focus, refresh with
// RefreshFlag.
CommandOutcome insertDummies(ImageList& list, const ListOptions& options);
CommandOutcome insertSpacers(ImageList& list, const ListOptions& options);

// Dummy clear ("Dummy Clear"): removes every dummy entry, lays the list out again and
// renumbers. Outcome: ThumbView, refresh after an edit.
CommandOutcome clearDummies(ImageList& list, const ListOptions& options);

// The drop of files on the list: the last path component of each path (GetFileName), in the
// order given, appended by the row-form rule; then the pages are renumbered. Nothing is refused:
// no test of extension, existence or duplicates, and a folder is appended by its name. The new
// entries are not selected. Outcome: nothing (no ThumbView, no refresh, no focus).
CommandOutcome dropFilesOnList(ImageList& list, const QStringList& paths,
                               const ListOptions& options);

// The drop on the output-folder field.
struct OutputFolderDrop {
  // The new text of the output-folder field; none leaves the field as it was.
  std::optional<QString> text;
  CommandOutcome outcome;
};
inline const QString kNoSuchFolder = QStringLiteral("フォルダが存在しません");
// Only the first path counts. A path that is no existing folder sets the field to
// kNoSuchFolder and refreshes nothing; a folder sets the field to its path with one trailing
// "/" removed (the root "/" stays "/") and refreshes after an edit. No path at all leaves the
// field alone.
OutputFolderDrop dropOnOutputFolder(const QStringList& paths, const ListOptions& options);

}  // namespace album
