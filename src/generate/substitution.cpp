#include "generate/substitution.h"

void replaceToken(QString& text, const QString& token, const QString& value) {
  // QString::replace finds every occurrence in the text as it stood before the call and
  // never rescans what it inserted, which is the rule. An empty token would insert the value
  // between every two characters instead.
  if (token.isEmpty()) return;
  text.replace(token, value, Qt::CaseSensitive);
}

PageValues PageValues::from(const Settings& settings, const FormFields& fields) {
  PageValues v;
  v.header = fields.Text2;
  v.backgroundColour = fields.cmbBGC;
  v.textColour = fields.cmbTC;
  v.freeSearch = fields.cmbFree1;
  v.freeReplacement = fields.cmbFree2;
  v.partsLocation = settings.PartsLocation;
  v.returnUrl = settings.ReturnURL;
  return v;
}

void applyPageWideTokens(QString& text, const PageValues& values, const QString* comment) {
  static const QString kBgc = QStringLiteral("BGCBGC");
  static const QString kTc = QStringLiteral("TCTCTC");
  static const QString kHd = QStringLiteral("HDHDHD");
  static const QString kComment = QStringLiteral("COMMENTCOMMENT");
  static const QString kParts = QStringLiteral("PARTSPARTS");
  static const QString kReturn = QStringLiteral("RETURNRETURN");

  if (!values.freeSearch.isEmpty()) replaceToken(text, values.freeSearch, values.freeReplacement);
  if (!values.backgroundColour.isEmpty()) replaceToken(text, kBgc, values.backgroundColour);
  if (!values.textColour.isEmpty()) replaceToken(text, kTc, values.textColour);
  replaceToken(text, kHd, values.header);
  if (comment) replaceToken(text, kComment, *comment);
  replaceToken(text, kParts, values.partsLocation);
  replaceToken(text, kReturn, values.returnUrl);
}
