// The headless command line: --help, --generate PROJECT [--yes], --thumbnails PROJECT.
#pragma once

#include <QStringList>

// True when the arguments ask for a headless command (anything but no argument at all).
bool isHeadlessCommand(const QStringList& arguments);
// Runs it and returns the exit status: 0 done, 1 stopped at a check or a file not written,
// 2 a bad command line or a project file that cannot be read.
int runCommandLine(const QStringList& arguments);
