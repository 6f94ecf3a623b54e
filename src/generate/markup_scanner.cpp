/*
 * Follows HTML text through the states of a browser's tokenizer, so that whoever inserts a value
 * can ask what kind of place it would land in. The state and the notes beside it (tag, attribute,
 * last character, count of dashes) carry over from one call to the next, so a page can be fed in
 * pieces, in page order. step takes one character or a short fixed sequence; advance does the same
 * faster, letting quietStretch skip what cannot change the state. With a list to write to, the
 * scanner also records tags, comments and addresses with a scheme, which markupShape returns for a
 * whole page.
 */
#include "generate/markup_scanner.h"

#include <QSet>

namespace album {

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// QChar::toLower, without its call for ASCII, which names of tags and attributes are.
QChar lower(QChar c) {
  // Below 0x80 the capitals lie exactly 32 under their small letters ("A" 65, "a" 97); beyond that
  // Qt's tables decide.
  if (c.unicode() >= 0x80) return c.toLower();
  return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

// The page's line ends reach the tokenizer as LF, so CR is a blank as well.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Expects the name in lower case, as the scanner keeps it. "style" and names beginning with "on"
// count too: they hold CSS or script, where a value needs the same care as in an address.
bool isAddressAttribute(const QString& name) {
  static const QSet<QString> kNames = {
      u"href"_qs,       u"src"_qs,        u"srcset"_qs,     u"action"_qs,
      u"formaction"_qs, u"poster"_qs,     u"background"_qs, u"cite"_qs,
      u"data"_qs,       u"longdesc"_qs,   u"usemap"_qs,     u"manifest"_qs,
      u"ping"_qs,       u"xlink:href"_qs, u"style"_qs,      u"imagesrcset"_qs};
  return kNames.contains(name) || name.startsWith(u"on");
}

// The elements whose content the tokenizer reads as plain characters up to their end tag.
enum class Content { Markup, RcData, RawText, Script, PlainText };

// The tag must be in lower case. RcData is kept apart from RawText because character references
// still work in a title or a textarea, so place() calls that content Text, while raw text and
// script count as Address.
Content contentOf(const QString& tag) {
  if (tag == u"script") return Content::Script;
  if (tag == u"title" || tag == u"textarea") return Content::RcData;
  if (tag == u"plaintext") return Content::PlainText;
  if (tag == u"style" || tag == u"xmp" || tag == u"iframe" || tag == u"noembed" ||
      tag == u"noframes" || tag == u"noscript")
    return Content::RawText;
  return Content::Markup;
}

// The name must be followed by a blank, "/" or ">": "</titles>" does not end a title. A name at
// the very end of the text does not match, as what follows it is unknown.
bool startsWithName(QStringView text, qsizetype at, QStringView name) {
  if (!text.mid(at).startsWith(name, Qt::CaseInsensitive)) return false;
  const qsizetype after = at + name.size();
  return after < text.size() &&
         (isBlank(text[after]) || text[after] == u'/' || text[after] == u'>');
}

}  // namespace

// True when a colon comes after a valid scheme name: a letter first, then letters, digits, "+",
// "-" or ".". A tab or line end inside is skipped, so "java", a line end and "script:" still count
// as a scheme. "images/a:b" is none, since the "/" comes before the colon.
bool startsWithScheme(QStringView address) {
  // Browsers drop blanks and controls before an address and tabs and line ends within it.
  qsizetype i = 0;
  while (i < address.size() && address[i].unicode() <= 0x20) ++i;
  qsizetype letters = 0;
  for (; i < address.size(); ++i) {
    const QChar c = address[i];
    if (c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c == u':') return letters > 0;
    const bool letter = isAsciiLetter(c);
    if (!letter && (letters == 0 || !(c.isDigit() || c == u'+' || c == u'-' || c == u'.')))
      return false;
    // isDigit also accepts digits of other scripts, which cannot stand in a scheme.
    if (c.unicode() >= 0x80) return false;
    ++letters;
  }
  return false;
}

// Text is the answer for plain content and for RcData. BeforeValue counts as unquoted: a value
// inserted right after the "=" brings no quote of its own.
MarkupScanner::Place MarkupScanner::place() const {
  switch (m_state) {
    case State::QuotedValue:
      return isAddressAttribute(m_attribute) ? Place::Address : Place::Attribute;
    case State::UnquotedValue:
    case State::BeforeValue:
      return isAddressAttribute(m_attribute) ? Place::Address : Place::UnquotedAttribute;
    case State::RawText:
    case State::ScriptData:
    case State::ScriptEscaped:
    case State::ScriptDoubleEscaped:
    case State::PlainText:
      return Place::Address;
    case State::TagOpen:
    case State::EndTagOpen:
    case State::TagName:
    case State::BeforeAttributeName:
    case State::AttributeName:
    case State::AfterAttributeName:
    case State::AfterQuotedValue:
    case State::SelfClosing:
      return Place::Tag;
    case State::BogusComment:
    case State::CommentStart:
    case State::CommentStartDash:
    case State::Comment:
    case State::CommentEndDash:
    case State::CommentEnd:
    case State::CommentEndBang:
      return Place::Comment;
    default:
      return Place::Text;
  }
}

// Tells whether an address could begin here, judged by the last character noted. Null means that
// nothing of the value or content has been read yet; a comma separates the addresses of a srcset,
// and "(" stands before one in CSS.
bool MarkupScanner::atAddressStart() const {
  return m_previous.isNull() || isBlank(m_previous) || m_previous == u',' ||
         m_previous == u'(' || m_previous == u'"' || m_previous == u'\'' || m_previous == u'=';
}

bool MarkupScanner::endTagFollows(QStringView text, qsizetype i) const {
  return text[i] == u'<' && i + 1 < text.size() && text[i + 1] == u'/' &&
         startsWithName(text, i + 2, m_rawTag);
}

void MarkupScanner::startAttribute(QChar c) {
  m_state = State::AttributeName;
  m_attribute = lower(c);
}

// Runs once per attribute, when its name is complete. Clearing the value here keeps the previous
// attribute's value out of the scheme check in endValue. A name with "%" in it is left out of the
// recorded tag.
void MarkupScanner::endAttributeName() {
  if (m_shape && !m_attribute.contains(u'%')) m_attributes += u' ' + m_attribute;
  m_value.clear();
}

// The value is complete only here, so its entry comes before that of its tag: a link to
// "javascript:x" records "scheme in href", then "<a href>".
void MarkupScanner::endValue() {
  if (m_shape && isAddressAttribute(m_attribute) && startsWithScheme(m_value))
    *m_shape << QStringLiteral("scheme in ") + m_attribute;
}

// Every tag ends here, whichever state met the ">". A start tag may switch to a content state, and
// its name is then kept in m_rawTag, the only name whose end tag leaves that content. A "/" before
// the ">" changes nothing: "<script/>" still opens script content.
void MarkupScanner::endOfTag() {
  if (m_shape && !m_tag.contains(u'%'))
    *m_shape << (m_endTag ? u"</"_qs : u"<"_qs) + m_tag + m_attributes + u'>';
  m_attributes.clear();
  m_previous = QChar();
  m_state = State::Data;
  if (m_endTag) return;
  switch (contentOf(m_tag)) {
    case Content::Markup:
      return;
    case Content::RcData:
      m_state = State::RcData;
      break;
    case Content::RawText:
      m_state = State::RawText;
      break;
    case Content::Script:
      m_state = State::ScriptData;
      break;
    case Content::PlainText:
      m_state = State::PlainText;
      break;
  }
  m_rawTag = m_tag;
}

// Copies the whole state. A string is assigned only when it does not already share the other's
// characters, which spares the reference counting when states are copied often. The list of the
// shape is shared, not copied: both scanners then write to the same one.
void MarkupScanner::take(const MarkupScanner& other) {
  auto share = [](QString& mine, const QString& theirs) {
    if (!mine.isSharedWith(theirs) || mine.constData() != theirs.constData() ||
        mine.size() != theirs.size())
      mine = theirs;
  };
  m_state = other.m_state;
  m_endTag = other.m_endTag;
  share(m_tag, other.m_tag);
  share(m_attribute, other.m_attribute);
  share(m_rawTag, other.m_rawTag);
  m_quote = other.m_quote;
  m_previous = other.m_previous;
  m_dashes = other.m_dashes;
  m_shape = other.m_shape;
  share(m_attributes, other.m_attributes);
  share(m_value, other.m_value);
}

// Carries the state over an inserted value, so that what follows it is judged as a browser would
// after reading it.
void MarkupScanner::pass(QStringView inserted) {
  qsizetype i = 0;
  advance(inserted, i, inserted.size());
}

namespace {

// Gives limit when the character is absent, so the caller takes the whole stretch as quiet.
qsizetype findIn(QStringView text, qsizetype i, qsizetype limit, QChar c) {
  const qsizetype at = text.mid(i, limit - i).indexOf(c);
  return at < 0 ? limit : i + at;
}

// The end of a name in a tag: where a blank, "/", ">" or (for an attribute's) "=" stands.
qsizetype nameEnd(QStringView text, qsizetype i, qsizetype limit, bool attribute) {
  for (; i < limit; ++i) {
    const QChar c = text[i];
    if (isBlank(c) || c == u'/' || c == u'>' || (attribute && c == u'=')) break;
  }
  return i;
}

}  // namespace

// Moves over the characters from i on that step would only note, up to limit, and returns
// where it stopped: at the first that would change the state, or at limit.
qsizetype MarkupScanner::quietStretch(QStringView text, qsizetype i, qsizetype limit) {
  // Must agree with step: a character skipped here has to leave the same state and notes as if
  // step had read it. States that count dashes or change on nearly every character are left to
  // step by the default case.
  qsizetype end = i;
  switch (m_state) {
    case State::Data:
      return findIn(text, i, limit, u'<');
    case State::Comment:
      return findIn(text, i, limit, u'-');
    case State::BogusComment:
      return findIn(text, i, limit, u'>');
    case State::TagName:
    case State::AttributeName: {
      const bool attribute = m_state == State::AttributeName;
      end = nameEnd(text, i, limit, attribute);
      QString& name = attribute ? m_attribute : m_tag;
      const qsizetype at = name.size();
      name += text.mid(i, end - i);
      // Taken after the append, which may move the characters; only the newly added ones are
      // lowered.
      QChar* const added = name.data() + at;
      for (qsizetype k = 0; k < end - i; ++k) added[k] = lower(added[k]);
      return end;
    }
    case State::QuotedValue:
      end = findIn(text, i, limit, m_quote);
      break;
    case State::UnquotedValue:
      // This also stops at "/", which does not end an unquoted value. step then adds that one
      // character and the next stretch goes on: "a/b" is read as "a", "/", "b".
      end = nameEnd(text, i, limit, false);
      break;
    case State::RcData:
    case State::RawText:
    case State::ScriptData:
      end = findIn(text, i, limit, u'<');
      break;
    case State::PlainText:
      end = limit;
      break;
    default:
      return i;
  }
  if (end > i) {
    // Only the last character matters to atAddressStart, so one note stands for the whole stretch.
    m_previous = text[end - 1];
    if (m_shape && (m_state == State::QuotedValue || m_state == State::UnquotedValue))
      m_value += text.mid(i, end - i);
  }
  return end;
}

// limit bounds where a step may begin, not what it may look at or pass: a step over "<!--" or an
// end tag can leave i beyond limit, and the caller must go on from there.
void MarkupScanner::advance(QStringView text, qsizetype& i, qsizetype limit) {
  while (i < limit) {
    i = quietStretch(text, i, limit);
    if (i < limit) step(text, i);
  }
}

// A branch that returns early has either moved i itself or changed the state so that the same
// character is read again there. Such a chain must end in a state that moves on, or the callers'
// loops would never finish.
void MarkupScanner::step(QStringView text, qsizetype& i) {
  const QChar c = text[i];
  const State was = m_state;
  switch (m_state) {
    case State::Data:
      if (c == u'<') m_state = State::TagOpen;
      break;
    case State::TagOpen:
      if (c == u'!') {
        if (text.mid(i + 1).startsWith(u"--")) {
          m_state = State::CommentStart;
          if (m_shape) *m_shape << u"<!-->"_qs;
          // i stands on the "!", so three characters pass "!--". The return skips the end of the
          // function, which moves i once more.
          i += 3;
          return;
        }
        // A doctype comes this way too: it is passed over up to its ">" and recorded like a
        // comment.
        m_state = State::BogusComment;
      } else if (c == u'/') {
        m_state = State::EndTagOpen;
      } else if (isAsciiLetter(c)) {
        m_state = State::TagName;
        m_attributes.clear();
        m_endTag = false;
        m_tag = lower(c);
      } else if (c == u'?') {
        m_state = State::BogusComment;
      } else {
        m_state = State::Data;
        return;  // read again as text
      }
      break;
    case State::EndTagOpen:
      if (isAsciiLetter(c)) {
        m_state = State::TagName;
        m_endTag = true;
        m_tag = lower(c);
      } else {
        // "</>" leaves nothing behind; "</" before any other character that is not a letter starts
        // a comment that runs to the next ">".
        m_state = c == u'>' ? State::Data : State::BogusComment;
      }
      break;
    case State::TagName:
      if (isBlank(c))
        m_state = State::BeforeAttributeName;
      else if (c == u'/')
        m_state = State::SelfClosing;
      else if (c == u'>')
        endOfTag();
      else
        m_tag += c.toLower();
      break;
    case State::BeforeAttributeName:
      if (c == u'/' || c == u'>') {
        m_state = State::AfterAttributeName;
        return;
      }
      // Even "=" starts a name here, as in browsers.
      if (!isBlank(c)) startAttribute(c);
      break;
    case State::AttributeName:
      if (isBlank(c) || c == u'/' || c == u'>') {
        m_state = State::AfterAttributeName;
        endAttributeName();
        return;
      }
      if (c == u'=') {
        // Before the value begins, since this empties m_value; m_previous is reset so that
        // atAddressStart holds at the value's first character.
        endAttributeName();
        m_state = State::BeforeValue;
        m_previous = QChar();
      } else {
        m_attribute += c.toLower();
      }
      break;
    case State::AfterAttributeName:
      if (c == u'/') {
        m_state = State::SelfClosing;
      } else if (c == u'=') {
        m_state = State::BeforeValue;
        m_previous = QChar();
      } else if (c == u'>') {
        endOfTag();
      } else if (!isBlank(c)) {
        startAttribute(c);
      }
      break;
    case State::BeforeValue:
      if (c == u'"' || c == u'\'') {
        m_quote = c;
        m_state = State::QuotedValue;
      } else if (c == u'>') {
        endOfTag();
      } else if (!isBlank(c)) {
        m_state = State::UnquotedValue;
        // The character is the first of the value, so it is read again there and noted with the
        // rest.
        return;
      }
      break;
    case State::QuotedValue:
      if (c == m_quote) {
        m_state = State::AfterQuotedValue;
        endValue();
      }
      break;
    case State::UnquotedValue:
      if (isBlank(c) || c == u'>') {
        endValue();
        if (c == u'>')
          endOfTag();
        else
          m_state = State::BeforeAttributeName;
      }
      break;
    case State::AfterQuotedValue:
      if (isBlank(c)) {
        m_state = State::BeforeAttributeName;
      } else if (c == u'/') {
        m_state = State::SelfClosing;
      } else if (c == u'>') {
        endOfTag();
      } else {
        // Attributes may follow each other without a blank, as in a="1"b="2": the "b" is read
        // again as the start of a name.
        m_state = State::BeforeAttributeName;
        return;
      }
      break;
    case State::SelfClosing:
      if (c == u'>') {
        endOfTag();
      } else {
        m_state = State::BeforeAttributeName;
        return;
      }
      break;
    case State::BogusComment:
      if (c == u'>') m_state = State::Data;
      break;
    case State::CommentStart:
      // "<!-->" and "<!--->" are complete comments, so a ">" ends one here and after one more
      // dash.
      m_state = c == u'-' ? State::CommentStartDash : c == u'>' ? State::Data : State::Comment;
      if (m_state == State::Comment) return;
      break;
    case State::CommentStartDash:
      m_state = c == u'-' ? State::CommentEnd : c == u'>' ? State::Data : State::Comment;
      break;
    case State::Comment:
      if (c == u'-') m_state = State::CommentEndDash;
      break;
    case State::CommentEndDash:
      m_state = c == u'-' ? State::CommentEnd : State::Comment;
      break;
    // Further dashes keep this state, so "--->" ends the comment as "-->" does.
    case State::CommentEnd:
      if (c == u'>')
        m_state = State::Data;
      else if (c == u'!')
        m_state = State::CommentEndBang;
      else if (c != u'-')
        m_state = State::Comment;
      break;
    case State::CommentEndBang:
      m_state = c == u'-' ? State::CommentEndDash : c == u'>' ? State::Data : State::Comment;
      break;
    case State::RcData:
    case State::RawText:
    case State::ScriptData:
    case State::ScriptEscaped:
      if (endTagFollows(text, i)) {
        m_state = State::TagName;
        m_attributes.clear();
        m_endTag = true;
        m_tag = m_rawTag;
        // Moves to the character after the name, which TagName then handles: for "</title>" that
        // is 2 + 5 characters, up to the ">".
        i += 2 + m_rawTag.size();
        return;
      }
      if (m_state == State::ScriptData && c == u'<' && text.mid(i).startsWith(u"<!--")) {
        m_state = State::ScriptEscaped;
        m_dashes = 2;  // "<!-->" ends the escape again at once
        i += 4;
        m_previous = u'-';
        return;
      }
      if (m_state == State::ScriptEscaped) {
        if (c == u'-') {
          ++m_dashes;
        } else if (c == u'>' && m_dashes >= 2) {
          m_state = State::ScriptData;
        } else if (c == u'<' && startsWithName(text, i + 1, u"script")) {
          // Within "<!--" in a script, a further "<script" makes the next "</script" close only
          // that inner one: it leads back to ScriptEscaped, and the script element itself goes on.
          m_state = State::ScriptDoubleEscaped;
          m_dashes = 0;
          // "<script" has 7 characters, and the "</script" that undoes it has 8.
          i += 7;
          m_previous = u't';
          return;
        }
        if (c != u'-') m_dashes = 0;
      }
      m_previous = c;
      break;
    case State::ScriptDoubleEscaped:
      if (c == u'-') {
        ++m_dashes;
      } else if (c == u'>' && m_dashes >= 2) {
        m_state = State::ScriptData;
      } else if (c == u'<' && i + 1 < text.size() && text[i + 1] == u'/' &&
                 startsWithName(text, i + 2, u"script")) {
        m_state = State::ScriptEscaped;
        m_dashes = 0;
        i += 8;
        m_previous = u't';
        return;
      }
      if (c != u'-') m_dashes = 0;
      m_previous = c;
      break;
    case State::PlainText:
      m_previous = c;
      break;
  }
  // An unchanged state means the character belongs to the value; the quotes, and the blank or ">"
  // that ends an unquoted value, change the state and stay out.
  if (was == m_state && (m_state == State::QuotedValue || m_state == State::UnquotedValue)) {
    m_previous = c;
    if (m_shape) m_value += c;
  }
  if (m_shape && was != m_state && (m_state == State::CommentStart || m_state == State::BogusComment))
    *m_shape << u"<!-->"_qs;
  ++i;
}

// Texts and values leave no entry except for a scheme in an address, so pages that differ only in
// their words give equal lists: a paragraph with a class gives "<p class>" and "</p>". A tag cut
// off by the page's end is not listed. The loop has no increment because step moves i.
QStringList markupShape(QStringView page) {
  QStringList shape;
  MarkupScanner scanner(&shape);
  for (qsizetype i = 0; i < page.size();) scanner.step(page, i);
  return shape;
}

}  // namespace album
