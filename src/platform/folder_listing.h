// The regular files of a folder, read in one pass over the folder rather than one look-up per
// name: a run that asks after thousands of files of a few folders costs a few system calls.
#pragma once

#include <QSet>
#include <QString>

namespace album {

// The names of the regular files directly in folder (links followed); empty when the folder
// cannot be read.
QSet<QString> regularFilesIn(const QString& folder);

}  // namespace album
