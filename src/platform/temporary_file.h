// The temporary file that every new or replaced file is first written to: beside its target, so
// that the rename that puts it in place stays within one file system.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/status.h"

namespace album {

// The permission bits a new file gets: what the umask allows of 0666.
mode_t newFileMode();

// The mkstemp template of the temporary file of target (a native path): the target's name and
// ".fern-XXXXXX", or the short name ".fern-XXXXXX" when the name leaves no room for those 12
// bytes within the longest name a folder holds, so every name the system can hold can be
// written.
QByteArray temporaryTemplate(const QByteArray& target);

// Creates the temporary file of tmp (a template from temporaryTemplate, filled in place) and
// returns its open descriptor, or -1 with *error set: to the folder when it is the folder that
// takes no new file (the target itself may be writable), to path otherwise. The descriptor
// holds a lock on the file (flock) until it is closed, which tells a run under way from the
// leftover of a run that was killed: the system drops the lock with the process.
int createTemporaryFile(const QString& path, QByteArray& tmp, Status* error);

// Removes from folder the temporary files of runs that ended before their file was in place (a
// kill, a crash, a power cut), and returns their names. Only the program's own: plain files
// named "NAME.fern-XXXXXX" or ".fern-XXXXXX" (XXXXXX six letters or digits, what mkstemp fills
// in) that no descriptor holds locked and whose status has not changed for quiet seconds (the
// lock is taken a moment after the file is made, and given up a moment before it gets its
// name). Links, folders and every other name are left alone.
QStringList removeStaleTemporaryFiles(const QString& folder, int quiet = 5);

}  // namespace album
