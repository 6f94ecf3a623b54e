// What an icon file (.ico, .cur) holds beyond what its directory says: an entry may carry a
// whole PNG, whose own header gives its real size, while the directory's one byte per side can
// say no more than 256. The decoder goes by the PNG, so the memory it takes must too.
//
// Every offset comes from the file and is checked before it is used; a damaged file gives
// "no PNG", never a read out of range.
#pragma once

#include <QIODevice>
#include <optional>

#include "platform/png_header.h"

namespace album {

// The header of the PNG that the icon file's first entry (the one a reader decodes) holds, or
// nothing when the device holds no icon directory or that entry is not a PNG. Moves the
// device's position.
std::optional<PngHeader> firstIconPng(QIODevice& device);

}  // namespace album
