/*
 * Defines the settings log category, which by default drops messages below warning.
 */
#include "settings/settings_log.h"

namespace album {

Q_LOGGING_CATEGORY(lcSettings, "fern.settings", QtWarningMsg)

}  // namespace album
