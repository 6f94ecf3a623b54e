// A clip's web copy: what a visitor's browser is sent instead of the phone's file.
// H.264 and AAC in MP4 with its index in front (it starts playing before it has all arrived), at
// most kClipWebSide pixels on its longer side, upright, and nothing of the phone's metadata: no
// place, no maker, model or serial. A clip that is already H.264/AAC within that size keeps its
// streams as they are (a copy in a moment instead of a re-encode) and its display matrix, which
// says how to turn it and nothing of the user.
#pragma once

#include <QSize>
#include <QString>
#include <atomic>

#include "clips/clip_facts.h"
#include "clips/ffmpeg_run.h"
#include "platform/status.h"

namespace album {

inline constexpr int kClipWebSide = 1920;

// The size the web copy is shown at (and its poster is): the clip's shown size, or for a clip
// that is re-encoded, that scaled down to kClipWebSide on the longer side with both sides even
// (as H.264's 4:2:0 frames need).
QSize clipWebSize(const ClipFacts& facts);

// Whether the web copy is the clip's own streams in a new container.
bool clipIsRemuxed(const ClipFacts& facts);

// Writes the web copy of `clip` to `target`, replacing it atomically: the copy is made in a
// temporary file beside it and renamed in place once whole, so a cancel, a failure or a kill
// leaves the old copy (or none). cancel may be null.
Status writeClipWebCopy(const QString& clip, const ClipFacts& facts, const QString& target,
                        const std::atomic<bool>* cancel, const ClipProgress& progress);

}  // namespace album
