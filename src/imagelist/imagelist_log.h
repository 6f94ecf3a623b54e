// The log of the image list, its commands and the album's folders (`fern.imagelist`): warnings for
// real faults, naming the path and why; debug for the rest, shown once switched on with
// QT_LOGGING_RULES="fern.*.debug=true".
#pragma once

#include <QLoggingCategory>

namespace album {

Q_DECLARE_LOGGING_CATEGORY(lcImageList)

}  // namespace album
