#include "imagelist/entry_names.h"

#include "imagelist/image_list.h"

namespace album {

namespace {

// What the file cannot keep inside one line: LF ends the line, CR before it belongs to the line
// ending, VT stands for a line break inside a line, NUL ends a name for the system.
bool breaksTheLine(QChar c) {
  return c == u'\r' || c == u'\n' || c == u'\x0B' || c == QChar(0);
}

bool isSpecialLine(QStringView name) {
  return name == QStringView(kListEndLine) || name == ImageList::kSeparator;
}

}  // namespace

bool listCanCarry(QStringView name) {
  if (isSpecialLine(name)) return false;
  for (QChar c : name)
    if (breaksTheLine(c)) return false;
  return true;
}

QString carriedName(const QString& name) {
  if (listCanCarry(name)) return name;
  QString carried = name;
  for (QChar& c : carried)
    if (breaksTheLine(c)) c = u'_';
  if (isSpecialLine(carried)) carried.prepend(u'_');
  return carried;
}

QString carriedEntry(const QString& entry) {
  const qsizetype slash = entry.indexOf(u'/');
  if (slash < 0) return carriedName(entry);
  // With a comment the entry is never a line of its own kind; only the name's breaks count.
  QString name = entry.left(slash);
  bool changed = false;
  for (QChar& c : name)
    if (breaksTheLine(c)) {
      c = u'_';
      changed = true;
    }
  return changed ? name + entry.mid(slash) : entry;
}

QString visibleName(const QString& name) {
  QString out;
  out.reserve(name.size());
  for (QChar c : name) {
    if (c == u'\r')
      out += QStringLiteral("\\r");
    else if (c == u'\n')
      out += QStringLiteral("\\n");
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    else
      out += c;
  }
  return out;
}

}  // namespace album
