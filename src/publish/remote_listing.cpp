#include "publish/remote_listing.h"

#include <QList>

namespace album {

namespace {

// Splits off the next field separated by blanks; returns false at the end of the line.
bool nextField(QByteArrayView line, qsizetype& at, QByteArrayView& field) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at >= line.size()) return false;
  const qsizetype start = at;
  while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
  field = line.sliced(start, at - start);
  return true;
}

// "Dec 14 2025": the day with the year where the clock time would stand.
bool givesYear(QStringView time) { return !time.contains(u':'); }

// "Dec 14" of "Dec 14 13:00".
QStringView dayOf(QStringView time) {
  const qsizetype blank = time.lastIndexOf(u' ');
  return blank < 0 ? time : time.first(blank);
}

}  // namespace

bool sameListedTime(const QString& a, const QString& b) {
  if (a == b) return true;
  if (a.isEmpty() || b.isEmpty() || givesYear(a) == givesYear(b)) return false;
  return dayOf(a) == dayOf(b);
}

bool RemoteEntry::operator==(const RemoteEntry& other) const {
  return kind == other.kind && size == other.size && sameListedTime(time, other.time);
}

QHash<QString, RemoteEntry> parseRemoteListing(const QByteArray& listing) {
  QHash<QString, RemoteEntry> entries;
  for (QByteArrayView line : listing.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    qsizetype at = 0;
    QByteArrayView fields[8];
    bool whole = true;
    for (QByteArrayView& field : fields) whole = whole && nextField(line, at, field);
    if (!whole || fields[0].size() < 10) continue;
    // One blank separates the time from the name; a name may begin with blanks of its own.
    if (at >= line.size() || line[at] != ' ') continue;
    QByteArrayView name = line.sliced(at + 1);
    RemoteEntry entry;
    const char type = fields[0][0];
    entry.kind = type == '-' ? RemoteEntry::Kind::File
                 : type == 'd' ? RemoteEntry::Kind::Folder
                               : RemoteEntry::Kind::Other;
    if (type == 'l') {
      const qsizetype arrow = name.indexOf(" -> ");
      if (arrow >= 0) name = name.first(arrow);
    }
    bool ok = false;
    entry.size = fields[4].toLongLong(&ok);
    if (!ok) continue;
    entry.time = QString::fromLatin1(fields[5]) + u' ' + QString::fromLatin1(fields[6]) + u' ' +
                 QString::fromLatin1(fields[7]);
    const QString decoded = QString::fromUtf8(name);
    if (decoded == u"." || decoded == u".." || decoded.isEmpty()) continue;
    entries.insert(decoded, entry);
  }
  return entries;
}

}  // namespace album
