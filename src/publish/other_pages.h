// The pages of the output folder that a publish leaves out (PublishSet::otherPages): named once,
// and set aside (tools/page_set_aside.h) when the user wants them out of the way, so that the
// folder holds the album on screen and nothing else. The window's publish and `--publish` alike.
#pragma once

#include <QStringList>

#include "platform/prompt.h"
#include "publish/publish_set.h"

namespace album {

// Nothing when there are no other pages. Otherwise asks through prompt, naming them, whether
// to set them aside, and moves them on Yes; a dry run asks nothing and moves nothing. The lines
// returned tell what became of them for the report: a dry run's names them, since no question
// did.
QStringList offerToSetAsideOtherPages(const PublishSet& set, Prompt& prompt, bool dryRun);

}  // namespace album
