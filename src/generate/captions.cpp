/*
 * Builds window captions by cutting the given caption back to its title and appending fresh state,
 * so suffixes never pile up.
 */
#include "generate/captions.h"

#include "platform/path_names.h"

namespace album {

// titlePart cuts at a literal 18, this title's length; change both together.
const QString kTitle = QStringLiteral("Fernlightpage0.4.1");

namespace {

// Whatever an earlier step appended after the title is dropped.
QString titlePart(const QString& current) { return current.left(18); }

}  // namespace

QString idleCaption(const QString& current, const QString& templatePath) {
  return titlePart(current) + u' ' + GetFileName(templatePath);
}

QString runningCaption(const QString& current, const QString& startTime) {
  return titlePart(current) + QStringLiteral("…始") + startTime;
}

// The start time is passed again because titlePart drops the one a running caption already shows.
QString finishedCaption(const QString& current, const QString& startTime,
                        const QString& endTime, const QString& templatePath) {
  return titlePart(current) + QStringLiteral("…始") + startTime + QStringLiteral("停") + endTime +
         u' ' + GetFileName(templatePath);
}

}  // namespace album
