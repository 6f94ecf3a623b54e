// The headless form of the thumbnail maker: `--thumbnails PROJECT`.
#pragma once

#include <QString>

// Reads the project file (the current directory is the application folder, the state that of
// the window before it reads its settings) and makes the thumbnails of its list, printing one
// progress line and then the report on standard error. Returns 0 when every thumbnail the list
// needs was made or was up to date, 1 when one could not be made or a check stopped the run,
// 2 when the project file is refused (not *.frn or frn.ini) or cannot be read.
int runThumbnailsCommand(const QString& projectPath);
