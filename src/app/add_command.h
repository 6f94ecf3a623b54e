// The headless form of a drop on the list: `--add PROJECT FILE… [--yes]`.
#pragma once

#include "app/command_line.h"

// Reads the project file (the current directory is the application folder, the state that of
// the window before it reads its settings), copies the files (relative to the current
// directory) into the images folder of its album as a drop on the list does (PictureImport),
// appends the names that arrived to its list in row form, and saves the project atomically over
// itself. The copies run without a lock; the append reads the project again under its lock
// (ProjectLock) and saves it before letting go, so that two runs at once both keep their names:
// one waits for the other, saying so, and gives up after the lock's wait with exit status 1.
//
// A namesake (same name, other bytes) is added under a free name with --yes. Without --yes the
// question is asked on the terminal when standard input and standard error are one; otherwise
// (a script, a pipe) it is answered No: the picture is left out and a line says so and how to
// add it. Progress goes to standard error on a terminal only; what could not be copied and why,
// the namesakes added under another name and those left out go to standard error; a summary
// line to standard output.
//
// Returns 0 when every file given is in the list and the project was saved; 1 when a file could
// not be copied or was left out, when there is no output folder to copy into (the names are
// added, the pictures are not copied), or when the project could not be saved (the copies made
// stay); 2 when the project file is refused or cannot be read.
int runAddCommand(const CommandLine& command);
