#include "generate/page_names.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <utility>

#include "generate/markup_scanner.h"
#include "generate/template_scan.h"
#include "platform/cp932.h"

namespace album {

namespace {

// Noncharacters, which no template holds. A name may hold them all the same (a file name can
// hold anything), so in a name each of the three is written as kEscape and a digit.
constexpr char16_t kOpen = 0xFDD0;
constexpr char16_t kClose = 0xFDD1;
constexpr char16_t kEscape = 0xFDD2;

bool isMarkCharacter(char16_t u) { return u >= kOpen && u <= kEscape; }

// ASCII characters that end, cut or change an address, or break out of an attribute.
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

// Whether a page in code page 932 carries c as itself, for this program and for browsers.
bool pageCarries(char32_t c) {
  if (c < 0x80 || isStrayByte(c)) return true;
  if (readBackOtherwise(c)) return false;
  thread_local QHash<char32_t, bool> known;
  auto it = known.constFind(c);
  if (it != known.constEnd()) return *it;
  const QString s = QString::fromUcs4(&c, 1);
  return known[c] = roundTripsCp932(s);
}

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

bool needsOwnForm(QStringView name) {
  // "=" lets a name that stands inside a tag add an attribute of its own; a scheme would make
  // a link to the page something else.
  if (name.contains(u'=') || startsWithScheme(name)) return true;
  bool needs = false;
  forEachCodePoint(name, [&](char32_t c) {
    if (isAddressSpecial(c) || !pageCarries(c)) needs = true;
  });
  return needs;
}

// The form of one name, put together before it goes into the page at once: QString's append
// of a character is a call and a check of its room, and a list page places names by the ten
// thousand.
class Form {
 public:
  Form& operator+=(char16_t c) {
    m_units.append(c);
    return *this;
  }
  Form& operator+=(QChar c) { return *this += c.unicode(); }
  Form& operator+=(QStringView s) {
    m_units.append(s.utf16(), s.size());
    return *this;
  }
  void clear() { m_units.clear(); }
  QStringView view() const { return QStringView(m_units.constData(), m_units.size()); }

 private:
  QVarLengthArray<char16_t, 256> m_units;
};

void appendPercent(Form& out, unsigned char b) {
  static const char kHex[] = "0123456789ABCDEF";
  const char16_t units[3] = {u'%', char16_t(kHex[b >> 4]), char16_t(kHex[b & 15])};
  out += QStringView(units, 3);
}

// Character by character without a string made for each: a list page places names by the
// ten thousand. U+FEFF goes nowhere, as it always went (QString::fromUcs4 takes it for a
// byte-order mark), so that the pages keep their bytes.
void appendCodePoint(Form& out, char32_t c) {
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
void appendPercentUtf8(Form& out, char32_t c) {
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
void appendAddressForm(Form& out, QStringView name, bool colons = false, bool dashes = false) {
  forEachCodePoint(name, [&](char32_t c) {
    const bool encoded = isAddressSpecial(c) || (colons && c == ':') || (dashes && c == '-');
    if (c < 0x80 ? encoded : !pageCarries(c))
      appendPercentUtf8(out, c);
    else
      appendCodePoint(out, c);
  });
}

// Inside a tag, outside any value, a name would be read as names of attributes: only letters,
// digits and "-._~" stay, so that it can add nothing but one harmless name. Right after "<" not
// even its first letter stays: a name never opens a tag.
void appendTagForm(Form& out, QStringView name, bool afterOpening) {
  bool first = true;
  forEachCodePoint(name, [&](char32_t c) {
    const bool opening = std::exchange(first, false) && afterOpening;
    const bool plain = !opening && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                    c == '~');
    if (plain || (c >= 0x80 && pageCarries(c)))
      appendCodePoint(out, c);
    else
      appendPercentUtf8(out, c);
  });
}

// An address a name begins: one that starts with a scheme stays relative behind "./". Where
// the name follows other characters of the address that are no "/", its colon is escaped,
// since those characters and the name's could make a scheme together.
void appendAddress(Form& out, QStringView name, const MarkupScanner& scanner) {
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

// Whether text ends in the start of an end tag ("</" and letters), which a name's letters could
// turn into the end of a script or a title.
bool endsInEndTagStart(QStringView text) {
  qsizetype i = text.size();
  while (i > 0 && text[i - 1].isLetter() && text[i - 1].unicode() < 0x80) --i;
  return i >= 2 && text[i - 1] == u'/' && text[i - 2] == u'<';
}

// In text and in attribute values other than addresses. An unquoted value ends at a blank, so
// there the blanks become references too.
// In a comment the dashes go too, so that no name can end it.
void appendTextForm(Form& out, QStringView name, bool unquoted, bool comment = false) {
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

// A stretch at a time between the mark characters, which names almost never hold.
void appendEscaped(QString& out, QStringView text) {
  qsizetype at = 0;
  while (at < text.size()) {
    const qsizetype mark = markFrom(text, at, text.size());
    out += text.mid(at, mark - at);
    if (mark == text.size()) break;
    out += QChar(kEscape);
    out += QChar(u'0' + (text[mark].unicode() - kOpen));
    at = mark + 1;
  }
}

bool holdsMarkCharacter(QStringView text) {
  for (QChar c : text)
    if (isMarkCharacter(c.unicode())) return true;
  return false;
}

// The mark character an escape at text[at] stands for, or 0 when there is none.
char16_t escapedAt(QStringView text, qsizetype at) {
  if (text[at].unicode() != kEscape || at + 1 >= text.size()) return 0;
  const char16_t digit = text[at + 1].unicode();
  return digit >= u'0' && digit <= u'2' ? char16_t(kOpen + (digit - u'0')) : 0;
}

}  // namespace

QString nameValue(const QString& name) {
  if (!needsOwnForm(name)) return name;
  QString value;
  value.reserve(name.size() + 2);
  value += QChar(kOpen);
  appendEscaped(value, name);
  value += QChar(kClose);
  return value;
}

QString verbatimValue(const QString& text) {
  if (!holdsMarkCharacter(text)) return text;
  QString value;
  appendEscaped(value, text);
  return value;
}

const QString& heldPlace() {
  static const QString place = QString(2, QChar(kEscape));
  return place;
}

QString fillHeldPlaces(QStringView text, const QStringList& values) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  qsizetype from = 0;
  for (qsizetype filled = 0;; ++filled) {
    const qsizetype at = text.indexOf(heldPlace(), from);
    if (at < 0) break;
    out += text.mid(from, at - from);
    if (filled < values.size()) out += values[filled];
    from = at + heldPlace().size();
  }
  out += text.mid(from);
  return out;
}

bool holdsMarkedNames(QStringView text) { return holdsMarkCharacter(text); }

qsizetype markFrom(QStringView text, qsizetype from, qsizetype to) {
  while (from < to && !isMarkCharacter(text[from].unicode())) ++from;
  return from;
}

QString placeNames(QStringView text) { return placeNames(text, nullptr); }

QString placeNames(QStringView text, TemplateScan* known) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  MarkupScanner scanner;
  qsizetype i = 0;
  qsizetype nextMark = -1;  // the first mark character from where it was last looked for
  QString name;             // the name between the marks, without them
  Form form;                // its form for the place it stands in
  while (i < text.size()) {
    const char16_t u = text[i].unicode();
    if (u == kClose) {  // a mark whose opening a later replacement cut away
      ++i;
      continue;
    }
    if (const char16_t escaped = u == kEscape ? escapedAt(text, i) : 0) {
      out += QChar(escaped);  // a verbatim text's own, as it was
      scanner.pass(QStringView(out).last(1));
      i += 2;
      continue;
    }
    if (u != kOpen) {
      // Up to the next mark at once: a page is mostly its template's own text, and appending
      // it a character at a time cost more than scanning it.
      const qsizetype from = i;
      do {
        if (known) i += known->pass(i, scanner);
        if (nextMark < i) nextMark = known ? known->markFrom(text, i) : markFrom(text, i, text.size());
        scanner.advance(text, i, known ? std::min(nextMark, known->nextStart(i)) : nextMark);
      } while (i < text.size() && !isMarkCharacter(text[i].unicode()));
      if (known) known->copied(from, i, out.size());
      out += text.mid(from, i - from);
      continue;
    }
    // A name can hold another (a header put into a name by the free text): the outermost one
    // decides, and the marks inside go.
    qsizetype end = i + 1;
    int depth = 1;
    name.resize(0);
    for (; end < text.size() && depth > 0; ++end) {
      const char16_t e = text[end].unicode();
      if (e == kOpen) {
        ++depth;
      } else if (e == kClose) {
        --depth;
      } else if (e == kEscape) {
        // A name's own mark character; an escape cut in two by a later replacement is dropped.
        if (const char16_t escaped = escapedAt(text, end)) {
          name += QChar(escaped);
          ++end;
        }
      } else {
        const qsizetype next = markFrom(text, end, text.size());
        name += text.mid(end, next - end);
        end = next - 1;
      }
    }
    const qsizetype placedFrom = out.size();
    const bool afterEndTagStart = scanner.inRawText() && endsInEndTagStart(out);
    form.clear();
    switch (scanner.place()) {
      case MarkupScanner::Place::Address:
        appendAddress(form, name, scanner);
        break;
      case MarkupScanner::Place::Tag:
        appendTagForm(form, name, scanner.atTagOpen());
        break;
      case MarkupScanner::Place::Comment:
        appendTextForm(form, name, false, true);
        break;
      case MarkupScanner::Place::Text:
      case MarkupScanner::Place::Attribute:
      case MarkupScanner::Place::UnquotedAttribute:
        appendTextForm(form, name, scanner.place() == MarkupScanner::Place::UnquotedAttribute);
        break;
    }
    out += form.view();
    if (afterEndTagStart && placedFrom < out.size() && out[placedFrom].unicode() < 0x80 &&
        out[placedFrom].isLetter()) {
      const QString first = scanner.place() == MarkupScanner::Place::Address
                                ? QStringLiteral("%%1").arg(out[placedFrom].unicode(), 2, 16)
                                : QStringLiteral("&#%1;").arg(out[placedFrom].unicode());
      out.replace(placedFrom, 1, first.toUpper());
    }
    scanner.pass(QStringView(out).mid(placedFrom));
    i = end;
  }
  return out;
}

}  // namespace album
