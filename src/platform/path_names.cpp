/*
 * Splits and joins paths by scanning the text for separators, keeping no state between calls. Base
 * name and extension are both cut from GetFileName's result, so a dot in a folder name cannot be
 * mistaken for the start of an extension.
 */
#include "platform/path_names.h"

namespace album {

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The last component's bounds, a trailing separator passed over.
QStringView lastComponent(QStringView path) {
  // Stopping at 1 leaves a lone separator in place: "/" yields "/" rather than an empty view, and
  // GetFileName turns that into "".
  qsizetype end = path.size();
  while (end > 1 && isSeparator(path[end - 1])) --end;
  qsizetype begin = end;
  while (begin > 0 && !isSeparator(path[begin - 1])) --begin;
  return path.mid(begin, end - begin);
}

}  // namespace

QString GetFileName(QStringView path) {
  QStringView last = lastComponent(path);
  if (last.size() == 1 && isSeparator(last[0])) return {};
  return last.toString();
}

QString GetBaseName(QStringView path) {
  const QString name = GetFileName(path);
  // The last dot counts even at the front: ".profile" has the base name "", and "a.tar.gz" has
  // "a.tar".
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QString GetExtensionName(QStringView path) {
  const QString name = GetFileName(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QString GetParentFolderName(QStringView path) {
  if (GetFileName(path).isEmpty()) return {};  // "" or the root: nothing above it
  // For "a//b/" the end moves from 5 to 4, then to 3 before "b", and finally to 1, giving "a".
  qsizetype end = path.size();
  while (end > 1 && isSeparator(path[end - 1])) --end;
  while (end > 0 && !isSeparator(path[end - 1])) --end;
  if (end == 0) return {};
  // Drop the separators between the parent and the last component, but keep a root.
  while (end > 1 && isSeparator(path[end - 1])) --end;
  return path.left(end).toString();
}

QString joinPath(QStringView folder, QStringView name) {
  QString out;
  out.reserve(folder.size() + 1 + name.size());
  out += folder;
  // The empty test comes first because back() needs a character; an empty folder gives "/name".
  if (folder.isEmpty() || !isSeparator(folder.back())) out += u'/';
  out += name;
  return out;
}

bool isPlainFileName(QStringView name) {
  if (name.isEmpty() || name == u"." || name == u"..") return false;
  for (QChar c : name)
    if (isSeparator(c) || c == QChar(0)) return false;
  return true;
}

}  // namespace album
