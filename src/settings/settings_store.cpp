/*
 * Supplies the starting values of settings and form, and turns text values into numbers.
 * numericValue needs the whole text to be a number, while leadingNumber is content with one at the
 * start; both give 0 for text that holds none. The refresh choices after an edit and after a move
 * both come from RefreshFlag through refreshMode and share one mapping.
 */
#include "settings/settings_store.h"

#include <cmath>
#include <limits>

#include "settings/template_folder.h"

namespace album {

Settings Settings::defaults() {
  Settings s;
  s.TemplatePath = kDefaultTemplateFolder;
  s.ThumbnailCount = 2;
  s.PartsLocation = QStringLiteral("../../parts/");
  s.ReturnURL = QStringLiteral("../index.html");
  s.SaveFlag = QStringLiteral("1");
  s.HVCheck = LandscapeTest::ByName;
  s.RefreshFlag = QStringLiteral("1");
  return s;
}

FormFields FormFields::firstStart() {
  FormFields f;
  f.Width = 5655;
  f.Height = 5055;
  f.backgroundColour = QStringLiteral("#ffffff");
  f.textColour = QStringLiteral("#000000");
  return f;
}

double numericValue(QStringView text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

int Settings::refreshMode() const {
  // A mode beyond int would not convert; no such mode refreshes anything anyway.
  const double v = numericValue(RefreshFlag);
  if (v <= std::numeric_limits<int>::min() || v >= std::numeric_limits<int>::max()) return 0;
  // The fraction is cut off: "1.9" is mode 1.
  return int(v);
}

namespace {

PreviewRefresh refreshOfMode(long long mode) {
  return mode == 1   ? PreviewRefresh::ShowCurrentPage
         : mode == 3 ? PreviewRefresh::ReloadShownPage
                     : PreviewRefresh::None;
}

}  // namespace

PreviewRefresh Settings::refreshAfterEdit() const { return refreshOfMode(refreshMode()); }
// The shift by 2 makes mode 1 reload the shown page after a move (1 + 2 = 3) and mode -1 show the
// current one. Adding in long long keeps a mode near the int limit from overflowing.
PreviewRefresh Settings::refreshAfterMove() const { return refreshOfMode(refreshMode() + 2LL); }

double leadingNumber(QStringView text) {
  QString s;
  s.reserve(text.size());
  // Blanks go from the whole text, not just its ends: "1 2" reads as 12.
  for (QChar c : text)
    if (c != u' ' && c != u'\t') s += c;
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  const qsizetype digitsStart = i;
  while (i < s.size() && s[i].isDigit() && s[i].unicode() < 0x80) ++i;
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 0x80) ++i;
  }
  // A sign or point without a digit is no number, but ".5" passes.
  if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == u'.')) return 0;
  // An exponent counts only when digits follow it.
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
    const qsizetype expStart = j;
    while (j < s.size() && s[j].isDigit() && s[j].unicode() < 0x80) ++j;
    // Otherwise i stays before the e: "2e+" gives 2.
    if (j > expStart) i = j;
  }
  const double v = s.left(i).toDouble();
  return std::isfinite(v) ? v : 0;  // "1e999" is no number a setting can hold
}

}  // namespace album
