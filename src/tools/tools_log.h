// The log of the thumbnails, the decode budget and the image tidy-up (`fern.tools`): warnings for
// real faults, naming the path and why; debug for the rest, shown once switched on with
// QT_LOGGING_RULES="fern.*.debug=true".
#pragma once

#include <QLoggingCategory>

namespace album {

Q_DECLARE_LOGGING_CATEGORY(lcTools)

}  // namespace album
