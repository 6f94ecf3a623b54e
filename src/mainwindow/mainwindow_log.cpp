/*
 * Defines the main window's Qt logging category.
 */
#include "mainwindow/mainwindow_log.h"

// Debug and info messages stay off until a logging rule enables them.
Q_LOGGING_CATEGORY(lcMainWindow, "fern.mainwindow", QtWarningMsg)
