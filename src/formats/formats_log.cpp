/*
 * Defines the log category; by default it shows warnings and above.
 */
#include "formats/formats_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcFormats, "fern.formats", QtWarningMsg)

}  // namespace album
