#include "generate/page_names.h"

#include <QHash>
#include <QSet>

#include "platform/cp932.h"

namespace album {

namespace {

constexpr char16_t kOpen = 0xFDD0;  // noncharacters: never in a template or a typed name
constexpr char16_t kClose = 0xFDD1;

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
  bool needs = false;
  forEachCodePoint(name, [&](char32_t c) {
    if (isAddressSpecial(c) || !pageCarries(c)) needs = true;
  });
  return needs;
}

void appendPercent(QString& out, unsigned char b) {
  static const char kHex[] = "0123456789ABCDEF";
  out += u'%';
  out += QChar(kHex[b >> 4]);
  out += QChar(kHex[b & 15]);
}

void appendAddressForm(QString& out, QStringView name) {
  forEachCodePoint(name, [&](char32_t c) {
    if (c < 0x80 ? isAddressSpecial(c) : !pageCarries(c)) {
      for (char b : QString::fromUcs4(&c, 1).toUtf8())
        appendPercent(out, static_cast<unsigned char>(b));
    } else {
      out += QString::fromUcs4(&c, 1);
    }
  });
}

// In text and in attribute values other than addresses. An unquoted value ends at a blank, so
// there the blanks become references too.
void appendTextForm(QString& out, QStringView name, bool unquoted) {
  forEachCodePoint(name, [&](char32_t c) {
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
      out += QString::fromUcs4(&c, 1);
    else
      out += QStringLiteral("&#x") + QString::number(uint(c), 16).toUpper() + u';';
  });
}

bool isAddressAttribute(const QString& name) {
  static const QSet<QString> kNames = {
      u"href"_qs,       u"src"_qs,        u"srcset"_qs,     u"action"_qs,
      u"formaction"_qs, u"poster"_qs,     u"background"_qs, u"cite"_qs,
      u"data"_qs,       u"longdesc"_qs,   u"usemap"_qs,     u"manifest"_qs,
      u"ping"_qs,       u"xlink:href"_qs, u"style"_qs,      u"imagesrcset"_qs};
  return kNames.contains(name) || name.startsWith(u"on");
}

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Just enough of an HTML tokenizer to tell, at any character, whether it stands in text, in an
// attribute value (and which attribute), or in a script or style element.
class PlaceTracker {
 public:
  enum class Place { Text, Address, Attribute, UnquotedAttribute };

  Place place() const {
    switch (m_state) {
      case State::QuotedValue:
        return isAddressAttribute(m_attribute) ? Place::Address : Place::Attribute;
      case State::UnquotedValue:
      case State::BeforeValue:
        return isAddressAttribute(m_attribute) ? Place::Address : Place::UnquotedAttribute;
      case State::RawText:
        return Place::Address;
      default:
        return Place::Text;
    }
  }

  // A name that stands where a value would begin starts an unquoted value.
  void enterValue() {
    if (m_state == State::BeforeValue) m_state = State::UnquotedValue;
  }

  // Moves past text[i], or past the whole opening or closing of a comment.
  void step(QStringView text, qsizetype& i) {
    const QChar c = text[i];
    switch (m_state) {
      case State::Data:
        if (c == u'<' && text.mid(i).startsWith(u"<!--")) {
          m_state = State::Comment;
          i += 4;
          return;
        }
        if (c == u'<' && i + 1 < text.size() && isAsciiLetter(text[i + 1])) {
          m_state = State::TagName;
          m_tag.clear();
        } else if (c == u'<' && i + 1 < text.size() && text[i + 1] == u'/') {
          m_state = State::EndTag;
        }
        break;
      case State::Comment:
        if (text.mid(i).startsWith(u"-->")) {
          m_state = State::Data;
          i += 3;
          return;
        }
        break;
      case State::EndTag:
        if (c == u'>') m_state = State::Data;
        break;
      case State::TagName:
        if (isBlank(c) || c == u'/')
          m_state = State::BeforeAttribute;
        else if (c == u'>')
          endTag();
        else
          m_tag += c.toLower();
        break;
      case State::BeforeAttribute:
        if (c == u'>') {
          endTag();
        } else if (!isBlank(c) && c != u'/') {
          m_state = State::AttributeName;
          m_attribute = c.toLower();
        }
        break;
      case State::AttributeName:
        if (c == u'=')
          m_state = State::BeforeValue;
        else if (c == u'>')
          endTag();
        else if (isBlank(c) || c == u'/')
          m_state = State::AfterAttributeName;
        else
          m_attribute += c.toLower();
        break;
      case State::AfterAttributeName:
        if (c == u'=') {
          m_state = State::BeforeValue;
        } else if (c == u'>') {
          endTag();
        } else if (!isBlank(c) && c != u'/') {
          m_state = State::AttributeName;
          m_attribute = c.toLower();
        }
        break;
      case State::BeforeValue:
        if (c == u'"' || c == u'\'') {
          m_quote = c;
          m_state = State::QuotedValue;
        } else if (c == u'>') {
          endTag();
        } else if (!isBlank(c)) {
          m_state = State::UnquotedValue;
        }
        break;
      case State::QuotedValue:
        if (c == m_quote) m_state = State::BeforeAttribute;
        break;
      case State::UnquotedValue:
        if (isBlank(c))
          m_state = State::BeforeAttribute;
        else if (c == u'>')
          endTag();
        break;
      case State::RawText:
        if (c == u'<' && text.mid(i + 2).startsWith(m_rawEnd, Qt::CaseInsensitive) &&
            text.mid(i + 1).startsWith(u'/')) {
          m_state = State::EndTag;
        }
        break;
    }
    ++i;
  }

 private:
  enum class State {
    Data,
    Comment,
    EndTag,
    TagName,
    BeforeAttribute,
    AttributeName,
    AfterAttributeName,
    BeforeValue,
    QuotedValue,
    UnquotedValue,
    RawText
  };

  void endTag() {
    if (m_tag == u"script" || m_tag == u"style") {
      m_state = State::RawText;
      m_rawEnd = m_tag;
    } else {
      m_state = State::Data;
    }
  }

  State m_state = State::Data;
  QString m_tag;
  QString m_attribute;
  QString m_rawEnd;
  QChar m_quote;
};

}  // namespace

QString nameValue(const QString& name) {
  if (!needsOwnForm(name)) return name;
  return QChar(kOpen) + name + QChar(kClose);
}

bool holdsMarkedNames(QStringView text) { return text.contains(QChar(kOpen)); }

QString placeNames(QStringView text) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  PlaceTracker tracker;
  qsizetype i = 0;
  while (i < text.size()) {
    const char16_t u = text[i].unicode();
    if (u == kClose) {  // a mark whose opening a later replacement cut away
      ++i;
      continue;
    }
    if (u != kOpen) {
      const qsizetype from = i;
      tracker.step(text, i);
      out += text.mid(from, i - from);
      continue;
    }
    // A name can hold another (a header put into a name by the free text): the outermost one
    // decides, and the marks inside go.
    qsizetype end = i + 1;
    int depth = 1;
    QString name;
    for (; end < text.size() && depth > 0; ++end) {
      const char16_t e = text[end].unicode();
      if (e == kOpen)
        ++depth;
      else if (e == kClose)
        --depth;
      else
        name += text[end];
    }
    const PlaceTracker::Place place = tracker.place();
    if (place == PlaceTracker::Place::Address)
      appendAddressForm(out, name);
    else
      appendTextForm(out, name, place == PlaceTracker::Place::UnquotedAttribute);
    tracker.enterValue();
    i = end;
  }
  return out;
}

}  // namespace album
