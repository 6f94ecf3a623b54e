// What a command asks of the preview once it has changed the list: nothing, the list page
// rewritten and opened at the current page, or rewritten and the page shown read anew in place.
#pragma once

enum class PreviewRefresh { None, ShowCurrentPage, ReloadShownPage };

// The refresh of a mode number as the option "Refresh=" and the commands count them: 1 shows the
// current page, 3 reloads in place, every other number does nothing.
constexpr PreviewRefresh previewRefreshOfMode(int mode) {
  return mode == 1   ? PreviewRefresh::ShowCurrentPage
         : mode == 3 ? PreviewRefresh::ReloadShownPage
                     : PreviewRefresh::None;
}
