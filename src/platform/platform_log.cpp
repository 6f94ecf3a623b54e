/*
 * Defines the platform logging category; debug and info messages stay off unless logging rules
 * enable them.
 */
#include "platform/platform_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcPlatform, "fern.platform", QtWarningMsg)

}  // namespace album
