#include "generate/page_names.h"

#include <algorithm>

#include "generate/markup_scanner.h"
#include "generate/name_forms.h"
#include "generate/template_scan.h"

namespace album {

namespace {

// Noncharacters, which no template holds. A name may hold them all the same (a file name can
// hold anything), so in a name each of the three is written as kEscape and a digit.
constexpr char16_t kOpen = 0xFDD0;
constexpr char16_t kClose = 0xFDD1;
constexpr char16_t kEscape = 0xFDD2;

bool isMarkCharacter(char16_t u) { return u >= kOpen && u <= kEscape; }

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

// Whether text ends in the start of an end tag ("</" and letters), which a name's letters could
// turn into the end of a script or a title.
bool endsInEndTagStart(QStringView text) {
  qsizetype i = text.size();
  while (i > 0 && text[i - 1].isLetter() && text[i - 1].unicode() < 0x80) --i;
  return i >= 2 && text[i - 1] == u'/' && text[i - 2] == u'<';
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
  NameForm form;               // its form for the place it stands in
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
