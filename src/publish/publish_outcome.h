// A publish run's outcome in one sentence, for the line a window or a command ends with: done,
// stopped (and why), or done with files that did not go; the report's lines give the details.
#pragma once

#include <QString>

#include "publish/publisher.h"

namespace album {

QString publishOutcome(const PublishReport& report);

}  // namespace album
