// The logs of the preview: `fern.preview` for the pane and its guard, `fern.preview.server` for
// the page server (each client dropped, and why): warnings for real faults, debug for the rest,
// shown once switched on with QT_LOGGING_RULES="fern.*.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPreview)
Q_DECLARE_LOGGING_CATEGORY(lcPreviewServer)
