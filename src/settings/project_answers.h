// Answers the user asked a project to remember, so that a question is not asked at every run:
// whether the run's save asks before it replaces the project file, and what becomes of the
// originals that carry the place they were taken. Kept in the settings and project file after
// its last setting, each on a keyed line of its own that is written only while it holds
// something other than the default, so that a file without any stays as it always was.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace album {

// What the pages and the publish do with originals that carry a place (位置情報).
enum class PlaceAnswer {
  Ask,      // not chosen: the run and the thumbnails warn and ask
  Cleaned,  // the pages link the originals; the publish sends them without the place
  Hidden,   // the pages link only the screen-size copies; the originals are not sent
  AsTaken,  // the pages link the originals as they are; nobody asks again
};

struct ProjectAnswers {
  bool askBeforeReplacing = true;  // the run's overwrite question is asked
  PlaceAnswer places = PlaceAnswer::Ask;
  bool operator==(const ProjectAnswers&) const = default;
};

// The keyed lines of answers that differ from the default, in a fixed order.
QStringList answerLines(const ProjectAnswers& answers);
// The answers of a file's lines after its last setting: lines of other keys are passed over,
// an answer without a line (or with a value not understood) is the default.
ProjectAnswers answersOfLines(const QStringList& lines);

// The word a place answer is kept by: "clean", "none", "as-taken"; empty for Ask.
QString placeAnswerWord(PlaceAnswer answer);
std::optional<PlaceAnswer> placeAnswerOfWord(QStringView word);

}  // namespace album
