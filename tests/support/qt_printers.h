// How GoogleTest prints Qt values in failure messages and parameterised test names: as the
// text itself (UTF-8) rather than as bytes of an object.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(list[i], os);
  }
  *os << '}';
}

// Bytes as hexadecimal pairs, so that a stray byte or a CR LF shows.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
  *os << "bytes[" << bytes.toHex(' ').toStdString() << ']';
}
