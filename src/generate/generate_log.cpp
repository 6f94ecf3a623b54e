/*
 * Defines the logging category, with debug and info messages off by default.
 */
#include "generate/generate_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcGenerate, "fern.generate", QtWarningMsg)

}  // namespace album
