/*
 * Turns a project's remembered answers into keyed text lines and back. Writing leaves defaults out
 * and reading starts from the defaults, so answers written and read again come back equal. Both
 * directions take the place words from placeAnswerWord, so a word is changed in one spot.
 */
#include "settings/project_answers.h"

namespace album {

namespace {

const QString kReplaceCheckKey = QStringLiteral("ReplaceCheck=");
const QString kPlacesKey = QStringLiteral("Originals=");

// Ask has an empty word and is left out, so an empty text matches nothing. An answer missing here
// would be written but not recognised when read.
constexpr PlaceAnswer kChosen[] = {PlaceAnswer::Cleaned, PlaceAnswer::Hidden,
                                   PlaceAnswer::AsTaken};

}  // namespace

QString placeAnswerWord(PlaceAnswer answer) {
  switch (answer) {
    case PlaceAnswer::Cleaned: return QStringLiteral("clean");
    case PlaceAnswer::Hidden: return QStringLiteral("none");
    case PlaceAnswer::AsTaken: return QStringLiteral("as-taken");
    case PlaceAnswer::Ask: break;
  }
  return {};
}

std::optional<PlaceAnswer> placeAnswerOfWord(QStringView word) {
  for (PlaceAnswer answer : kChosen)
    if (word == placeAnswerWord(answer)) return answer;
  return std::nullopt;
}

QStringList answerLines(const ProjectAnswers& answers) {
  QStringList lines;
  if (!answers.askBeforeReplacing) lines << kReplaceCheckKey + u'0';
  if (answers.places != PlaceAnswer::Ask) lines << kPlacesKey + placeAnswerWord(answers.places);
  return lines;
}

ProjectAnswers answersOfLines(const QStringList& lines) {
  ProjectAnswers answers;
  for (const QString& line : lines) {
    // Only "0", blanks around it aside, turns the question off: "ReplaceCheck= 0" does,
    // "ReplaceCheck=" does not. When a key is repeated, its last line stands.
    if (line.startsWith(kReplaceCheckKey))
      answers.askBeforeReplacing = QStringView(line).sliced(kReplaceCheckKey.size()).trimmed() != u"0";
    else if (line.startsWith(kPlacesKey))
      answers.places = placeAnswerOfWord(QStringView(line).sliced(kPlacesKey.size()).trimmed())
                           .value_or(PlaceAnswer::Ask);
  }
  return answers;
}

}  // namespace album
