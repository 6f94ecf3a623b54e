// The picture that stands for a clip: on its page before it plays, in the list's thumbnail, in
// the thumbnail box and for a template that shows no clips.
#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <optional>

#include "clips/clip_facts.h"
#include "platform/status.h"

namespace album {

// The clip's poster: a frame from its first seconds that is not black (a clip that opens on a
// fade is shown by what follows), upright and at clipWebSize. Nothing, with *error saying why,
// when no frame can be decoded.
std::optional<QImage> clipPoster(const QString& clip, const ClipFacts& facts,
                                 const std::atomic<bool>* cancel, Status* error);

}  // namespace album
