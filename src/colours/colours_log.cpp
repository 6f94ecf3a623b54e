/*
 * Defines the one lcColours category object, with debug and info messages off by default.
 */
#include "colours/colours_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcColours, "fern.colours", QtWarningMsg)

}  // namespace album
