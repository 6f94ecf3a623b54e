/*
 * Defines the logging category; by default its messages below warning level stay off.
 */
#include "app/app_log.h"

Q_LOGGING_CATEGORY(lcApp, "fern.app", QtWarningMsg)
