// Writing one page: code page 932, replaced atomically, left alone when unchanged.
#pragma once

#include <QString>

#include "imagelist/album_paths.h"
#include "platform/status.h"

namespace album {

// Writes text as the page fileName of outputFolder. The name must address a file directly
// inside the folder (isPlainFileName): anything else is refused before the disk is touched, so
// no name from a list or a header can put a page elsewhere. The page is replaced atomically:
// a failure leaves an earlier page whole, never an empty one. Characters code page 932 cannot
// hold go out as HTML character references, which the browser shows as themselves.
Status writePage(const QString& outputFolder, const QString& fileName, const QString& text);
// The same for a page already in code page 932.
Status writePageBytes(const QString& outputFolder, const QString& fileName, QByteArrayView bytes);

}  // namespace album
