// The main window's frame in twips. Its outer size counts the frame: the designed window is
// 12180 x 8145 twips around a client area of 12060 x 7455. The frame a window manager draws
// varies, so the window keeps this designed frame as its own: outer size = client area (the area
// under the menu bar) + frame.
#pragma once

#include "platform/twips.h"

constexpr double kFrameWidthTwips = 12180 - 12060;
constexpr double kFrameHeightTwips = 8145 - 7455;
