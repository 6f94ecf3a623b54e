/*
 * Defines the shared log category, with debug and info messages off by default.
 */
#include "widgets/widgets_log.h"

Q_LOGGING_CATEGORY(lcWidgets, "fern.widgets", QtWarningMsg)
