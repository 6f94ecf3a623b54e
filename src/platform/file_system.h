// File and folder services: existence, folders, moves and deletions. Each operation reports
// failure as a Status; none throws. Every write of a file's content goes through
// writeFileAtomic (text_file.h), never through these.
#pragma once

#include <QList>
#include <QString>

#include "platform/status.h"

namespace album {

bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// Creates one folder whose parent exists.
Status CreateFolder(const QString& path);

// Moves one file. destination is a file path, or a folder path ending in "/" into which the
// file keeps its name. An existing destination file is never replaced: the move fails and the
// source stays where it was.
Status MoveFile(const QString& source, const QString& destination);

// The "*.*" form: moves every file (not the subfolders) of sourceFolder into destinationFolder.
// Each file is tried; the result lists the ones that could not be moved (a name already taken
// in the destination among them), and those stay where they were. An empty folder moves nothing
// and is no failure; a missing source folder is one failure naming it.
QList<Status> MoveAllFiles(const QString& sourceFolder, const QString& destinationFolder);

// Removes a file; with force also a read-only one (no write permission bit set, or none for
// this user). Fails when there is none, and for a folder.
Status DeleteFile(const QString& path, bool force = false);

// Size in bytes, or -1 when there is no such file.
qint64 FileSize(const QString& path);

// The current directory with a trailing "/" (the root stays "/"): the application folder,
// read once at start-up.
QString ApplicationFolder();

// The system reads a path up to its first NUL, so "album\0/../elsewhere" would be taken for
// "album". Paths come from project files a user may not have written: one holding a NUL names
// nothing, exists nowhere and is refused by every file operation.
bool holdsNul(const QString& path);

// What errno means, in words for the user, for Status reasons.
QString systemError(int err);

// The failure of a system call on path: its kind (kindOfErrno) and systemError's words.
Status systemFailure(const QString& path, int err);

// True for an existing plain file the user protected from writing: no write permission bit at
// all (what chmod a-w gives), or none for this user. The mode bits count even for the
// superuser, whom the system would always let write.
bool isWriteProtected(const QString& path);
extern const QString kWriteProtected;  // the reason given for such a file

}  // namespace album
