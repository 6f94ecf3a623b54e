// The project file a generation run saves at its end. From the second run on with one header
// that file is there already, and the overwrite question would come at every run: it is asked
// with a check box that stops it for the project.
#pragma once

#include "imagelist/image_list.h"
#include "platform/prompt.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

namespace album {

extern const QString kDontAskAgainText;  // 「今後このプロジェクトでは確認しない」

// The overwrite question as the run asks it: はい and いいえ, and the check box.
Prompt::Question replaceProjectQuestion();

// SaveFile for a run. An existing file is replaced after the Yes of replaceProjectQuestion, or
// without a question once settings.answers.askBeforeReplacing is off. A Yes with the box ticked
// turns that off in settings before the file is written, so that the file keeps it too; a No
// leaves the file and the answers as they were (Declined), ticked or not.
SaveResult saveRunProject(const QString& path, Settings& settings, const FormFields& fields,
                          const ImageList& list, Prompt& prompt);

}  // namespace album
