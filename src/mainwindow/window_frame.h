// The main window's designed geometry in twips, in one place. Its outer size counts the frame:
// the designed window is 12180 x 8145 twips around a client area of 12060 x 7455. The frame a
// window manager draws varies, so the window keeps this designed frame as its own: outer size =
// client area (the area under the menu bar) + frame.
#pragma once

#include "platform/twips.h"
#include "settings/settings_store.h"

constexpr double kFrameWidthTwips = album::kDesignedWindowWidth - 12060;
constexpr double kFrameHeightTwips = album::kDesignedWindowHeight - 7455;

// The edge between the left pane (list, fields, thumbnail box) and the preview.
constexpr double kPaneEdge = 6500;
// The square the thumbnail is shown in, and where it stands.
constexpr double kThumbnailBoxSide = 1575;
constexpr double kThumbnailBoxLeft = 4200;
constexpr double kThumbnailBoxTop = 5280;
