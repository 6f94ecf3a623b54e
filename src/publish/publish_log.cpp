/*
 * Defines the logging category, with warnings and above enabled by default.
 */
#include "publish/publish_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcPublish, "fern.publish", QtWarningMsg)

}  // namespace album
