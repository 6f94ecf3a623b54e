// Text in code page 932 as Windows writes it: the encoding of every text file the program
// reads and writes (settings, project and list files, templates, pages).
//
// Bytes that are no code page 932 decode to the lone surrogates U+DC80..U+DCFF and encode back
// to the same byte, so a file with stray bytes passes through the program byte for byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace album {

QString decodeCp932(QByteArrayView bytes);

struct Cp932Text {
  QByteArray bytes;
  // The characters that code page 932 cannot hold (an emoji, say), each once, in order of
  // appearance. They are never written as "?": the bytes carry them as HTML numeric character
  // references ("&#x1F600;"), which a page shows as the character itself.
  QStringList unencodable;
  bool complete() const { return unencodable.isEmpty(); }
};
Cp932Text encodeCp932(QStringView text);
// The same bytes appended to out, for a page put together piece by piece.
void appendCp932(QByteArray& out, QStringView text);

// Whether the text comes back from code page 932 exactly as it is: every character encodable,
// and none turned into another by the way there and back (〜 U+301C comes back as ～ U+FF5E).
bool roundTripsCp932(QStringView text);
// The same, with the text's bytes already at hand.
bool roundTripsCp932(QStringView text, const Cp932Text& encoded);

// The number of bytes the text takes in code page 932 (an unencodable character counts as the
// bytes of its character reference).
qsizetype LenMbcs(QStringView text);

}  // namespace album
