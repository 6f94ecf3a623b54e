// Twips, the unit the windows' designed places and the settings file are kept in: 15 twips to a
// pixel at 96 dpi. Widgets work in whole pixels, so a place in twips is rounded to the nearest
// pixel, and a size read back from a widget is a whole number of pixels times 15.
#pragma once

#include <QRect>
#include <cmath>

namespace album {

constexpr double kTwipsPerPixel = 15.0;

// A length in twips as whole pixels, rounded to the nearest.
inline int px(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
// A length in pixels as twips.
inline double twips(int pixels) { return pixels * kTwipsPerPixel; }
// A designed rectangle (left, top, width, height in twips) in pixels.
inline QRect pxRect(double left, double top, double width, double height) {
  return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace album
