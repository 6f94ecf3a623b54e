/*
 * Reads a project file into fresh settings, fields and list, prints the first reason why it cannot
 * be used, and sets loaded only when all three checks passed.
 */
#include "app/project_input.h"

#include <cstdio>

#include "app/command_line.h"
#include "settings/settings_file.h"

using namespace album;

ProjectInput::ProjectInput(const QString& path) {
  const ReadResult read = ReadFile(path, settings, fields, list);
  if (!read.accepted)
    printLine(stderr,
              path + QStringLiteral(": 設定ファイル (frn.ini または *.frn) ではありません"));
  else if (!read.opened)
    printLine(stderr, read.error.message());
  else if (!read.recognised)
    printLine(stderr, notAProjectFile(path));
  loaded = read.accepted && read.opened && read.recognised;
}
