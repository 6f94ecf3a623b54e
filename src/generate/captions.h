// The main window's caption: the title, then what the program last did. Only start-up sets
// the idle caption; the generation run sets its two own.
#pragma once

#include <QString>

namespace album {

// The title, 18 characters; every caption starts with it.
extern const QString kTitle;

// Between runs: the first 18 characters of the current caption, " ", and the last component
// of the template path ("Fernlightpage0.4.1 tt1-デフォルト").
QString idleCaption(const QString& current, const QString& templatePath);
// While a run writes: the first 18 characters, "…始" and the start time.
QString runningCaption(const QString& current, const QString& startTime);
// After a run: the first 18 characters, "…始", the start time, "停", the end time, " " and the
// last component of the template path.
QString finishedCaption(const QString& current, const QString& startTime,
                        const QString& endTime, const QString& templatePath);

}  // namespace album
