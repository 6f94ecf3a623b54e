// The index page: header + "-index.html", which names the top entry of the list.
#pragma once

#include <QString>

#include "imagelist/image_list.h"
#include "platform/status.h"

namespace album {

struct PageContext;

// Writes outputFolder + "/" + header + "-index.html" from "temp-index.html". The top entry,
// whatever its kind, gives "IIIIII" (its file part's base name). The header comes from the
// context's page values.
Status MakeIndex(PageContext& context, const QString& outputFolder, const ImageList& list);

}  // namespace album
