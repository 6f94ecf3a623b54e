// UTF-8 that keeps every byte: the form a settings or project file takes when some text of it
// would not come back from code page 932 unchanged.
//
// Bytes that are no UTF-8 decode to the lone surrogates U+DC80..U+DCFF, the same escapes the
// code page 932 decoder gives a stray byte, and those escapes encode back to their byte. So a
// file passes through reading and writing byte for byte, valid or not.
#pragma once

#include <QByteArray>
#include <QString>

namespace album {

QString decodeUtf8Escaped(QByteArrayView bytes);
QByteArray encodeUtf8Escaped(QStringView text);

// The byte-order mark that tells a UTF-8 settings file from a code page 932 one.
inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

}  // namespace album
