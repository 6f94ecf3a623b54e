#include "generate/substitution.h"

#include "generate/attribute_text.h"
#include "generate/page_names.h"

namespace album {

void replaceToken(QString& text, const QString& token, const QString& value) {
  // QString::replace finds every occurrence in the text as it stood before the call and
  // never rescans what it inserted, which is the rule. An empty token would insert the value
  // between every two characters instead.
  if (token.isEmpty()) return;
  text.replace(token, value, Qt::CaseSensitive);
}

void applySteps(QString& text, const std::vector<Replacement>& steps) {
  for (const Replacement& step : steps) replaceToken(text, step.token, step.value);
}

PageValues PageValues::from(const Settings& settings, const FormFields& fields) {
  PageValues v;
  v.header = fields.header;
  v.backgroundColour = fields.backgroundColour;
  v.textColour = fields.textColour;
  v.freeSearch = fields.freeSearch;
  v.freeReplacement = fields.freeReplacement;
  v.partsLocation = settings.PartsLocation;
  v.returnUrl = settings.ReturnURL;
  return v;
}

void appendPageWideSteps(std::vector<Replacement>& steps, const PageValues& values,
                         const QString* comment) {
  static const QString kBgc = QStringLiteral("BGCBGC");
  static const QString kTc = QStringLiteral("TCTCTC");
  static const QString kHd = QStringLiteral("HDHDHD");
  static const QString kComment = QStringLiteral("COMMENTCOMMENT");
  static const QString kCommentAsText = QStringLiteral("ALTALT");
  static const QString kParts = QStringLiteral("PARTSPARTS");
  static const QString kReturn = QStringLiteral("RETURNRETURN");

  // Three of them run only when their field holds something; skipped, their token stays.
  // The texts that go in as they stand are the user's own markup; only the characters that
  // mark names are kept from being read as marks.
  if (!values.freeSearch.isEmpty())
    steps.push_back({values.freeSearch, verbatimValue(values.freeReplacement)});
  if (!values.backgroundColour.isEmpty())
    steps.push_back({kBgc, verbatimValue(values.backgroundColour)});
  if (!values.textColour.isEmpty()) steps.push_back({kTc, verbatimValue(values.textColour)});
  steps.push_back({kHd, nameValue(values.header)});
  if (comment) steps.push_back({kComment, verbatimValue(*comment)});
  steps.push_back({kParts, verbatimValue(values.partsLocation)});
  steps.push_back({kReturn, verbatimValue(values.returnUrl)});
  // The comment's words for an attribute (an alt text) go in last: no later step searches them,
  // so a token written in a comment can never put markup into the attribute.
  if (comment) steps.push_back({kCommentAsText, verbatimValue(attributeText(*comment))});
}

void applyPageWideTokens(QString& text, const PageValues& values, const QString* comment) {
  std::vector<Replacement> steps;
  steps.reserve(8);
  appendPageWideSteps(steps, values, comment);
  applySteps(text, steps);
}

}  // namespace album
