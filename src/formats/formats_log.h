// The log of the picture formats the program reads itself (`fern.formats`): warnings for a file
// the decoder refused, naming why; debug for the rest.
#pragma once

#include <QLoggingCategory>

namespace album {

Q_DECLARE_LOGGING_CATEGORY(lcFormats)

}  // namespace album
