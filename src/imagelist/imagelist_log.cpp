/*
 * Defines the log category, with debug and info messages off by default.
 */
#include "imagelist/imagelist_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcImageList, "fern.imagelist", QtWarningMsg)

}  // namespace album
