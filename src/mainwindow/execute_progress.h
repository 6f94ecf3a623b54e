// The window side of "実行": the generation run on a worker thread, on copies of what it
// reads, behind the progress dialog of the thumbnails, so that the window keeps answering.
#pragma once

#include <QStringList>
#include <functional>

#include "generate/generation_run.h"

class QWidget;

// What the run reads, copied from the window when 実行 is pressed: what the window does while
// the run goes (an edit that reaches the list, a refresh of the preview) cannot change a page.
struct GenerationInput {
  QString appFolder;
  album::Settings settings;
  album::FormFields fields;
  QStringList entries;
  QString publicAddress;  // the album's address on the web, for share previews ("" unknown)
};

// Runs the generation off the user-interface thread with a modal progress dialog over parent
// (pages written of pages to write, キャンセル stopping it between two pages) and returns the
// report once it has ended. Questions and messages of the run are asked through windowPrompt on
// the user-interface thread; setCaption is called there too, with the running caption and the
// finished one. clock is read on the worker thread.
album::RunReport runGenerationWithProgress(QWidget* parent, const GenerationInput& input,
                                           album::Prompt& windowPrompt, album::Clock& clock,
                                           const std::function<void(const QString&)>& setCaption,
                                           const QString& currentCaption);
