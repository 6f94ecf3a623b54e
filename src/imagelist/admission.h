// What may come into an album's images folder: the one place that decides it, so that a new
// kind of file (clips) is admitted here and nowhere else. Decided by the content, never by the
// name: "passwd.jpg" that holds a password file is no picture.
#pragma once

#include <QIODevice>
#include <QString>

namespace album {

// Empty when content (open for reading, at its start) is a picture the program can read or a
// clip it takes (clips/clip_facts.h);
// otherwise the reason, in words for the user. Reads only the first bytes; the device's
// position is where it was.
QString whyNotAdmitted(QIODevice& content);

}  // namespace album
