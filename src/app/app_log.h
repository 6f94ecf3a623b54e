// The log of the program's commands (`fern.app`): warnings for real faults, naming the path and
// why; debug for the rest, shown once switched on with QT_LOGGING_RULES="fern.*.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
