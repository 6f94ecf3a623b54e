// The text of a settings or project file, field by field, written as the program reads it: code
// page 932, CR LF, the lines in the file's order. Defaults are an ordinary album's.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/cp932.h"

// Builds the file in memory from plain fields: a test overwrites those it cares about, then
// bytes() joins each with its key and encodes the result. Values go in unchecked, so a line break
// inside one would start an extra line.
struct SettingsText {
  QString free1, free2, header, filePath;
  QString top = QStringLiteral("0"), left = QStringLiteral("0");
  QString width = QStringLiteral("12180"), height = QStringLiteral("8145");
  QString bgc = QStringLiteral("#ffffff"), tc = QStringLiteral("#000000");
  // Not ASCII, so even an untouched object yields bytes that differ from UTF-8.
  QString templatePath = QStringLiteral("tt1-デフォルト");
  QString thumbnailCount = QStringLiteral("2");
  QString partsLocation = QStringLiteral("../../parts/"),
          returnUrl = QStringLiteral("../index.html");
  QString saveFlag = QStringLiteral("0");
  QStringList entries;
  QString hvCheck = QStringLiteral("name"), refresh = QStringLiteral("1");

  QByteArray bytes() const {
    // The numbers and letters cross: free1 goes under freeB, free2 under freeA.
    QStringList lines = {"freeB=" + free1,
                         "freeA=" + free2,
                         "FileHeader=" + header,
                         "FilePath=" + filePath,
                         "Top=" + top,
                         "Left=" + left,
                         "Width=" + width,
                         "Height=" + height,
                         "BGC=" + bgc,
                         "TxtC=" + tc,
                         "TemplatePath=" + templatePath,
                         "ThumbnailCount=" + thumbnailCount,
                         "PartsLocation=" + partsLocation,
                         "ReturnURL=" + returnUrl,
                         "SaveFlag=" + saveFlag};
    // One line per entry; with no entries the two markers stand on adjacent lines.
    lines << QStringLiteral("--filelist") << entries << QStringLiteral("--filelistend")
          << "HVCheck=" + hvCheck << "Refresh=" + refresh;
    QByteArray out;
    // Each line is encoded separately, and the last one ends in CR LF too.
    for (const QString& line : lines) out += album::encodeCp932(line).bytes + "\r\n";
    return out;
  }
};
