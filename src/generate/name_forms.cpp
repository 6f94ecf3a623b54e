#include "generate/name_forms.h"

#include <QHash>
#include <utility>

#include "platform/cp932.h"

namespace album {

namespace {

bool isStrayByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Code page 932 carries these, but browsers read their bytes as other characters (81 60 is read
// as 〜 U+301C, while Windows and this program read ～ U+FF5E), so a page cannot name them.
bool readBackOtherwise(char32_t c) {
  switch (c) {
    case 0xFF5E:
    case 0x2225:
    case 0xFF0D:
    case 0xFFE0:
    case 0xFFE1:
    case 0xFFE2:
      return true;
    default:
      return false;
  }
}

void appendPercent(NameForm& out, unsigned char b) {
  static const char kHex[] = "0123456789ABCDEF";
  const char16_t units[3] = {u'%', char16_t(kHex[b >> 4]), char16_t(kHex[b & 15])};
  out += QStringView(units, 3);
}

// Character by character without a string made for each: a list page places names by the
// ten thousand. U+FEFF goes nowhere, as it always went (QString::fromUcs4 takes it for a
// byte-order mark), so that the pages keep their bytes.
void appendCodePoint(NameForm& out, char32_t c) {
  if (c == 0xFEFF) return;
  if (QChar::requiresSurrogates(c)) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(char16_t(c));
  }
}

// The UTF-8 bytes of c, percent-encoded; a lone surrogate as "?" and U+FEFF as nothing, as
// QString's conversions always gave them.
void appendPercentUtf8(NameForm& out, char32_t c) {
  if (c == 0xFEFF) return;
  if (QChar::isSurrogate(c)) c = u'?';
  if (c < 0x80) {
    appendPercent(out, static_cast<unsigned char>(c));
  } else if (c < 0x800) {
    appendPercent(out, static_cast<unsigned char>(0xC0 | c >> 6));
    appendPercent(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    appendPercent(out, static_cast<unsigned char>(0xE0 | c >> 12));
    appendPercent(out, static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F)));
    appendPercent(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
  } else {
    appendPercent(out, static_cast<unsigned char>(0xF0 | c >> 18));
    appendPercent(out, static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F)));
    appendPercent(out, static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F)));
    appendPercent(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
  }
}

// With colons, a colon is encoded too; with dashes (in a script), a dash, so that a name can
// neither begin nor end the escapes of a script ("<!--", "-->").
void appendAddressForm(NameForm& out, QStringView name, bool colons = false, bool dashes = false) {
  forEachCodePoint(name, [&](char32_t c) {
    const bool encoded = isAddressSpecial(c) || (colons && c == ':') || (dashes && c == '-');
    if (c < 0x80 ? encoded : !pageCarries(c))
      appendPercentUtf8(out, c);
    else
      appendCodePoint(out, c);
  });
}

}  // namespace

bool isAddressSpecial(char32_t c) {
  switch (c) {
    case '"':
    case '#':
    case '%':
    case '&':
    case '\'':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '`':
      return true;
    default:
      return c <= 0x20 || c == 0x7F;
  }
}

bool pageCarries(char32_t c) {
  if (c < 0x80 || isStrayByte(c)) return true;
  if (readBackOtherwise(c)) return false;
  thread_local QHash<char32_t, bool> known;
  auto it = known.constFind(c);
  if (it != known.constEnd()) return *it;
  const QString s = QString::fromUcs4(&c, 1);
  return known[c] = roundTripsCp932(s);
}

// Inside a tag, outside any value, a name would be read as names of attributes: only letters,
// digits and "-._~" stay, so that it can add nothing but one harmless name. Right after "<" not
// even its first letter stays: a name never opens a tag.
void appendTagForm(NameForm& out, QStringView name, bool afterOpening) {
  bool first = true;
  forEachCodePoint(name, [&](char32_t c) {
    const bool opening = std::exchange(first, false) && afterOpening;
    const bool plain =
        !opening && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~');
    if (plain || (c >= 0x80 && pageCarries(c)))
      appendCodePoint(out, c);
    else
      appendPercentUtf8(out, c);
  });
}

// An address a name begins: one that starts with a scheme stays relative behind "./". Where
// the name follows other characters of the address that are no "/", its colon is escaped,
// since those characters and the name's could make a scheme together.
void appendAddress(NameForm& out, QStringView name, const MarkupScanner& scanner) {
  const bool dashes = scanner.inRawText();
  if (!startsWithScheme(name) || scanner.previous() == u'/') {
    appendAddressForm(out, name, false, dashes);
  } else if (scanner.atAddressStart()) {
    out += u"./";
    appendAddressForm(out, name, false, dashes);
  } else {
    appendAddressForm(out, name, true, dashes);
  }
}

// In text and in attribute values other than addresses. An unquoted value ends at a blank, so
// there the blanks become references too.
// In a comment the dashes go too, so that no name can end it.
void appendTextForm(NameForm& out, QStringView name, bool unquoted, bool comment) {
  forEachCodePoint(name, [&](char32_t c) {
    if (comment && c == '-') {
      out += u"&#45;";
      return;
    }
    if (unquoted &&
        (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '=' || c == '`')) {
      out += QStringLiteral("&#") + QString::number(uint(c)) + u';';
      return;
    }
    switch (c) {
      case '&':
        out += u"&amp;";
        return;
      case '<':
        out += u"&lt;";
        return;
      case '>':
        out += u"&gt;";
        return;
      case '"':
        out += u"&quot;";
        return;
      case '\'':
        out += u"&#39;";
        return;
      default:
        break;
    }
    if (pageCarries(c))
      appendCodePoint(out, c);
    else
      out += QStringLiteral("&#x") + QString::number(uint(c), 16).toUpper() + u';';
  });
}

}  // namespace album
