// The headless command line: --help, --generate PROJECT [--yes]. Scripts of our users rely on
// its arguments, its exit statuses and what it prints, so those are fixed here.
//
//   fernlightpage --generate PROJECT [--yes]
//     The current directory is the application folder. The state starts as the window's does
//     before it reads a settings file, then PROJECT is read (ReadFile) and the generation run
//     goes as "実行" does it. What the window would show in message boxes goes to standard
//     error, one message a line, in UTF-8; the final caption goes to standard output. The
//     overwrite question of the project file is answered No unless --yes is given. The window
//     position and size read from PROJECT pass unchanged into the project file the run saves.
//   fernlightpage --help
//     The usage, on standard output.
#pragma once

#include <QStringList>

// True when the arguments ask for a headless command (anything but no argument at all).
bool isHeadlessCommand(const QStringList& arguments);
// Runs it and returns the exit status: 0 the run reached its end and wrote every file it meant
// to write; 1 it stopped at one of its checks or a file could not be written; 2 a bad command
// line, or a project file that the reader refuses or cannot open.
int runCommandLine(const QStringList& arguments);
