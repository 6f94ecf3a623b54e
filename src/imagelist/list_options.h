// The few settings the list commands follow, handed to them as a value: the list knows nothing
// of the settings store, which builds this value (Settings converts to it).
#pragma once

#include "imagelist/list_procedures.h"

// How A.D.I. tells a landscape picture.
enum class LandscapeTest {
  ByName,  // the base name of the file ends in "H"
  BySize,  // the picture is wider than tall
};

struct ListOptions {
  int rowWidth = kDefaultRowWidth;  // thumbnails per row, at least 1
  int refreshMode = 0;              // the preview refresh a command asks for (0: none)
  LandscapeTest landscapeTest = LandscapeTest::ByName;
  bool operator==(const ListOptions&) const = default;
};
