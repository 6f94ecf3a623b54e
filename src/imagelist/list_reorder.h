// Moving entries by dragging them: the selected entries go, in their order, to another place
// in the list, and the rows are laid out again around them.
#pragma once

#include "imagelist/list_commands.h"

namespace album {

// Moves every selected entry (separator lines are deselected first and never move) to the gap
// before list position `position` (0..count(); count() is the end), counted in the list as it
// stands, the moved entries included: a gap inside the moved block leaves the order as it was.
// The entries keep their order among themselves, the rest theirs; then separator lines stand
// between rows of T again, as ReForm lays them out. The moved entries stay selected, the
// current entry stays on the entry it was on (on the first moved one when it was on none or on
// a separator line), no click is raised, and the pages are renumbered. Outcome: page cursor
// for the current entry, focus to the list, the refresh after a move. Nothing selected, or an
// empty list: nothing at all.
CommandOutcome moveSelectedTo(ImageList& list, int position, const ListOptions& options);

}  // namespace album
