/*
 * Defines the preview's two logging categories, both silent below warnings by default.
 */
#include "preview/preview_log.h"

Q_LOGGING_CATEGORY(lcPreview, "fern.preview", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPreviewServer, "fern.preview.server", QtWarningMsg)
