// The forms a name takes in each kind of place of a page (page_names.h says which goes where):
// percent-encoded UTF-8 in an address, letters and digits inside a tag, character references
// in text, and whether the page can carry a character as itself at all.
#pragma once

#include <QString>
#include <QVarLengthArray>

#include "generate/markup_scanner.h"

namespace album {

// The form of one name, put together before it goes into the page at once: QString's append
// of a character is a call and a check of its room, and a list page places names by the ten
// thousand.
class NameForm {
 public:
  NameForm& operator+=(char16_t c) {
    m_units.append(c);
    return *this;
  }
  NameForm& operator+=(QChar c) { return *this += c.unicode(); }
  NameForm& operator+=(QStringView s) {
    m_units.append(s.utf16(), s.size());
    return *this;
  }
  void clear() { m_units.clear(); }
  QStringView view() const { return QStringView(m_units.constData(), m_units.size()); }

 private:
  QVarLengthArray<char16_t, 256> m_units;
};

// ASCII characters that end, cut or change an address, or break out of an attribute.
bool isAddressSpecial(char32_t c);

// Whether a page in code page 932 carries c as itself, for this program and for browsers.
bool pageCarries(char32_t c);

// f(c) for each character of text; a half of a pair that has no other half is one of its own.
template <typename F>
void forEachCodePoint(QStringView text, F f) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
      f(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
      ++i;
    } else {
      f(char32_t(u));
    }
  }
}

// The address a name begins or stands in, at the place where scanner stands.
void appendAddress(NameForm& out, QStringView name, const MarkupScanner& scanner);
// Inside a tag outside any value; afterOpening right after "<" or "</".
void appendTagForm(NameForm& out, QStringView name, bool afterOpening);
// In text and in attribute values other than addresses (unquoted: a value without quotes),
// or in a comment.
void appendTextForm(NameForm& out, QStringView name, bool unquoted, bool comment = false);

}  // namespace album
