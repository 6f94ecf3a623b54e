// The log of what the dialogs and the main window share (`fern.widgets`): warnings for real faults,
// naming the path and why; debug for the rest, shown once switched on with
// QT_LOGGING_RULES="fern.*.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
