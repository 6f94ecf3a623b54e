// The index page: header + "-index.html", which names the top entry of the list.
#pragma once

#include <QString>

#include "imagelist/image_list.h"
#include "platform/status.h"

namespace album {

struct PageContext;

// Writes outputFolder + "/" + header + "-index.html" from "temp-index.html". The top entry,
// whatever its kind, gives "IIIIII" (its file part's base name). "COUNTCOUNT" is the number of
// pictures (the image pages) and "COVERCOVER" the thumbnail file name of the first of them
// (empty without one); both are replaced before every other token. The header comes from the
// context's page values.
Status MakeIndex(PageContext& context, const QString& outputFolder, const ImageList& list);

}  // namespace album
