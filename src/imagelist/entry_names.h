// Which names an entry of the list can carry through the settings and project file, and the
// name a picture gets when its own cannot be carried. The file keeps one entry a line, ends the
// list at the line "--filelistend" and keeps a line break inside a line as the byte 0x0B: a file
// name holding CR, LF or VT, or one that is the list's end line or the separator line, would
// come back as another entry, several, or none.
#pragma once

#include <QString>
#include <QStringView>

namespace album {

// The line that ends the list section of the settings and project file.
inline constexpr char16_t kListEndLine[] = u"--filelistend";

// True when an entry named name reads back from the file as exactly that name.
bool listCanCarry(QStringView name);

// A name the file can carry, as close to name as it gets: each CR, LF, VT and NUL becomes "_",
// and a name that would still be the list's end line or the separator line gets a leading "_".
// A name the file can carry is returned as it is.
QString carriedName(const QString& name);

// The entry as the file carries it back: its file name (the text before the first "/", or the
// whole entry) as carriedName makes it; a comment after the "/" is the file's to keep, its line
// breaks coming back as LF. An entry the file carries is returned as it is.
QString carriedEntry(const QString& entry);

// The name for a message: CR, LF, VT and other control characters shown as "\r", "\n", "\x0B"
// …, so that a message line stays one line and shows what the name holds.
QString visibleName(const QString& name);

}  // namespace album
