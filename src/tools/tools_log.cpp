/*
 * Defines the log category declared in the header, with warnings and worse enabled by default.
 */
#include "tools/tools_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcTools, "fern.tools", QtWarningMsg)

}  // namespace album
