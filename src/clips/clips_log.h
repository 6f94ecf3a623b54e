// The log of the clips (`fern.clips`): warnings for a clip that gives no poster or web copy, with
// the path and why; debug for each run of the ffmpeg program.
#pragma once

#include <QLoggingCategory>

namespace album {

Q_DECLARE_LOGGING_CATEGORY(lcClips)

}  // namespace album
