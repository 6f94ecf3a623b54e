// Enough of the HTML tokenizer to know, at any character of a page, where a browser stands: in
// text, in a comment, inside a tag (its name or an attribute's name), in an attribute's value
// (and which attribute), or in the raw text of a script or style element. It follows the
// browser's rules where a page could otherwise be read two ways: comments that end at once
// ("<!-->", "<!--->") or with "--!>", bogus comments ("<!x>", "<?x>", "</ x>"), the escapes
// inside a script ("<!--", "<script"), and an end tag that must be followed by a blank, "/" or
// ">" to end a raw text element.
#pragma once

#include <QString>
#include <QStringList>

namespace album {

class MarkupScanner {
 public:
  enum class Place {
    Text,               // text, the text of a title or textarea
    Comment,            // a comment, where "--" and ">" could end it
    Tag,                // inside a tag but outside any value: a name here would be markup
    Address,            // the value of an address attribute, or a script or style element
    Attribute,          // the quoted value of another attribute
    UnquotedAttribute,  // the unquoted value of another attribute
  };

  // A scanner that notes the page's shape (see markupShape) in shape when given one.
  explicit MarkupScanner(QStringList* shape = nullptr) : m_shape(shape) {}

  Place place() const;
  // Whether what comes next begins an address (the start of a value, or after a blank, a comma,
  // a parenthesis or a quote in one), which a scheme could turn into another kind of address.
  bool atAddressStart() const;
  // Whether a "<" or "</" was just read, so that a letter next would begin a tag.
  bool atTagOpen() const { return m_state == State::TagOpen || m_state == State::EndTagOpen; }
  // Whether the next character stands in the text of a script, a style, a title or the like,
  // which only the element's own end tag ends.
  bool inRawText() const {
    return m_state >= State::RcData;
  }
  // The character before the next one in the current value or raw text ('\0' at its start).
  QChar previous() const { return m_previous; }

  // Moves past text[i] and, where the browser reads several characters as one step (the
  // opening of a comment, an end tag), past all of them. It reads beyond text[i] only when
  // that is "<" or "!", then no character beyond text[i + kMostAhead] (the longest is "</",
  // the name of a raw text element and the character after it), and moves no further.
  void step(QStringView text, qsizetype& i);
  static constexpr qsizetype kMostAhead = 10;
  // Steps until i reaches limit or beyond, as step would, but over a stretch that changes
  // nothing but the character before, the name of a tag or attribute, or a value at once: most
  // of a page is text, values and names.
  void advance(QStringView text, qsizetype& i, qsizetype limit);
  // Moves past inserted, which stands at the next place as if it were in the page.
  void pass(QStringView inserted);

  // Two scanners that stand the same read what follows the same.
  bool operator==(const MarkupScanner&) const = default;
  // *this = other, without touching the strings the two share already: a state replayed page
  // after page shares most of its strings with the one it replaces, and copying them anew
  // cost more than replaying. Every member is taken, as by the copy.
  void take(const MarkupScanner& other);

 private:
  enum class State {
    Data,
    TagOpen,
    EndTagOpen,
    TagName,
    BeforeAttributeName,
    AttributeName,
    AfterAttributeName,
    BeforeValue,
    QuotedValue,
    UnquotedValue,
    AfterQuotedValue,
    SelfClosing,
    BogusComment,
    CommentStart,
    CommentStartDash,
    Comment,
    CommentEndDash,
    CommentEnd,
    CommentEndBang,
    RcData,
    RawText,
    ScriptData,
    ScriptEscaped,
    ScriptDoubleEscaped,
    PlainText
  };

  void endOfTag();
  qsizetype quietStretch(QStringView text, qsizetype i, qsizetype limit);
  bool endTagFollows(QStringView text, qsizetype i) const;
  void startAttribute(QChar c);
  void endAttributeName();
  void endValue();

  // Every member is in operator== and in take().
  State m_state = State::Data;
  bool m_endTag = false;
  QString m_tag;
  QString m_attribute;
  QString m_rawTag;  // the element whose end tag ends RcData, RawText or a script
  QChar m_quote;
  QChar m_previous;
  int m_dashes = 0;  // dashes just seen inside an escaped script
  QStringList* m_shape;
  QString m_attributes;  // the names so far in the tag, for the shape
  QString m_value;       // the value so far, for the shape
};

// Whether a browser would read address as one with a scheme ("javascript:", "data:", any
// "name:" before the first "/", "?" or "#"), rather than as one relative to the page.
bool startsWithScheme(QStringView address);

// The shape of a page as the browser reads it: each tag with its attribute names, each comment
// and each address that starts with a scheme, with the texts and values left out, and the names
// of tags and attributes that hold a "%" as well (what a name standing inside a tag becomes: no
// browser gives them a meaning). Two pages of the same shape differ only inside texts, values
// and such names.
QStringList markupShape(QStringView page);

}  // namespace album
