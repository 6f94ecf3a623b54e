// The log of sending the album to the web host (`fern.publish`): warnings for real faults, naming
// the path and why; debug for the rest, shown once switched on with
// QT_LOGGING_RULES="fern.*.debug=true".
#pragma once

#include <QLoggingCategory>

namespace album {

Q_DECLARE_LOGGING_CATEGORY(lcPublish)

}  // namespace album
