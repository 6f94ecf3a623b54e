// The window side of "サムネイルを作成する": the job runs on worker threads while a progress
// dialog with a cancel button keeps the window responsive.
#pragma once

#include "tools/thumbnail_maker.h"

class QWidget;

// Runs the job off the user-interface thread, shows its progress modally over parent (Cancel
// stops it after the thumbnails under way), and returns the report once the job has ended.
album::ThumbnailReport makeThumbnailsWithProgress(QWidget* parent, const album::ThumbnailJob& job);
