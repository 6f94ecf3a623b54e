// The few settings the list commands follow, handed to them as a value: the list knows nothing
// of the settings store, which builds this value (Settings converts to it).
#pragma once

#include "imagelist/list_procedures.h"

namespace album {

// How A.D.I. tells a landscape picture.
enum class LandscapeTest {
  ByName,  // the base name of the file ends in "H"
  BySize,  // the picture is wider than tall
};

// What a command asks of the preview once it has changed the list: nothing, the list page
// rewritten and opened at the current page, or rewritten and the page shown read anew in place.
enum class PreviewRefresh { None, ShowCurrentPage, ReloadShownPage };

struct ListOptions {
  int rowWidth = kDefaultRowWidth;  // thumbnails per row, at least 1
  // The refresh after an edit of the list, and after moving entries up or down (which keeps the
  // place the user scrolled to).
  PreviewRefresh refreshAfterEdit = PreviewRefresh::None;
  PreviewRefresh refreshAfterMove = PreviewRefresh::None;
  LandscapeTest landscapeTest = LandscapeTest::ByName;
  bool operator==(const ListOptions&) const = default;
};

}  // namespace album
