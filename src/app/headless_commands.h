// The headless commands that work on an album, --generate, --thumbnails and --add, and the rest
// of the command line (command_line.h) for the executable that runs them.
#pragma once

#include <QStringList>

// Runs the command line (command_line.h) and returns the exit status: 0 the run reached its end and
// wrote every file it meant to write; 1 it stopped at one of its checks or a file could not be
// written; 2 a bad command line, or a project file that the reader refuses or cannot open.
// Arguments that ask for the window are a bad command line here.
int runCommandLine(const QStringList& arguments);
