// The clean original of a clip, sent to a host in place of the phone's file: its video and sound
// streams as they are (no frame is decoded or encoded), in the container its name says, and
// nothing else of the file: no place (the `©xyz` user data, the QuickTime location key), no
// maker, model or serial, no other tag of the container or its tracks, no chapters, no timed
// metadata tracks. The display matrix stays: it says how to turn the clip and nothing of the user.
#pragma once

#include <QString>
#include <atomic>

#include "platform/status.h"

namespace album {

// Writes the clean copy of `clip` to `target`, replacing it atomically. cancel may be null.
Status writeCleanClip(const QString& clip, const QString& target,
                      const std::atomic<bool>* cancel = nullptr);

}  // namespace album
