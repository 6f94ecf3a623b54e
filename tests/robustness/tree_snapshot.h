// A folder tree as it stands (every file by relative path, with its content), and the promise a
// cut-short operation must keep: each file is as it was before or as the whole operation
// leaves it, no other file exists, and no file's content is lost.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "platform/path_names.h"
#include "support/folder_tree.h"

inline std::string describe(const QString& path, const QByteArray& bytes) {
  return path.toStdString() + " (" + std::to_string(bytes.size()) + " bytes)";
}

// True when after holds, somewhere other than where before had it, a file of that name and
// content: a file that moved, whole.
inline bool movedWhole(const Tree& before, const Tree& after, const QString& path,
                       const QByteArray& content) {
  for (auto a = after.begin(); a != after.end(); ++a)
    if (a.key() != path && a.value() == content && album::GetFileName(a.key()) == album::GetFileName(path) &&
        !(before.contains(a.key()) && before.value(a.key()) == content))
      return true;
  return false;
}

// after may hold, file by file, the content of before or of complete (the tree the same
// operation leaves when nothing fails), or a file of before that moved whole; nothing else. A
// file of before that is gone from its place must stand, whole and under its name, elsewhere.
inline ::testing::AssertionResult oldOrNew(const Tree& before, const Tree& complete,
                                           const Tree& after) {
  std::string problems;
  for (auto it = after.begin(); it != after.end(); ++it) {
    const QString& path = it.key();
    const bool wasOld = before.contains(path) && before.value(path) == it.value();
    const bool isNew = complete.contains(path) && complete.value(path) == it.value();
    if (wasOld || isNew || path.endsWith(u'/')) continue;
    bool cameFrom = false;
    for (auto b = before.begin(); b != before.end() && !cameFrom; ++b)
      cameFrom = b.value() == it.value() && album::GetFileName(b.key()) == album::GetFileName(path) &&
                 !(after.contains(b.key()) && after.value(b.key()) == b.value());
    if (cameFrom) continue;
    if (!before.contains(path) && !complete.contains(path))
      problems += "\n  unexpected " + describe(path, it.value());
    else
      problems += "\n  neither old nor new: " + describe(path, it.value());
  }
  for (auto it = before.begin(); it != before.end(); ++it) {
    const QString& path = it.key();
    if (path.endsWith(u'/') || (after.contains(path) && after.value(path) == it.value())) continue;
    // Replaced in place by its new content, or moved whole.
    if (after.contains(path) && complete.value(path) == after.value(path)) continue;
    if (!movedWhole(before, after, path, it.value()) && !after.contains(path))
      problems += "\n  lost " + describe(path, it.value());
  }
  if (problems.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems;
}
