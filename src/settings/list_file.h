// The list files of the application folder ("bgc.txt", "tc.txt", "free1.txt", "free2.txt",
// "temp-folder.txt"): one drop-down entry per line, code page 932.
#pragma once

#include <QString>
#include <QStringList>

namespace album {

// Every line of the file to its end, empty lines included, whether lines end in CR LF or in LF
// alone (a file edited on this system loses no entry); a last line without a line ending counts.
// A missing or unreadable file gives no line.
QStringList readListFile(const QString& path);

}  // namespace album
