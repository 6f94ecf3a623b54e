/*
 * Defines the one lcClips category object; debug run lines stay off until logging rules enable
 * them.
 */
#include "clips/clips_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcClips, "fern.clips", QtWarningMsg)

}  // namespace album
