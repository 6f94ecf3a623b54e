// The substitution rule every page is made by, and the page-wide tokens all three kinds of
// page share.
#pragma once

#include <QString>
#include <vector>

#include "settings/settings_store.h"

namespace album {

// Replaces every occurrence of token in text by value: scanned from the start, left to right,
// without overlap, case-sensitively; what value inserts is not scanned again by this same
// replacement. Values go in verbatim. An empty token replaces nothing.
void replaceToken(QString& text, const QString& token, const QString& value);

// One step of a page: every occurrence of token becomes value.
struct Replacement {
  QString token;
  QString value;
};

// The steps one after another, each by replaceToken over the whole text.
void applySteps(QString& text, const std::vector<Replacement>& steps);

// The values of the page-wide tokens, taken when a page is written.
struct PageValues {
  QString header;           // Text2
  QString backgroundColour; // cmbBGC
  QString textColour;       // cmbTC
  QString freeSearch;       // cmbFree1: the token of the free-text replacement
  QString freeReplacement;  // cmbFree2
  QString partsLocation;    // PartsLocation
  QString returnUrl;        // ReturnURL
  // Whether image pages link the camera's original (originals_option.h); the run sets it from
  // the template folder.
  bool linkOriginals = true;
  // The album folder's address on the web, as publicAlbumAddress (share_previews.h) gives it;
  // "" when unknown, and then no page carries share previews. The run is given it.
  QString publicAddress;

  static PageValues from(const Settings& settings, const FormFields& fields);
  bool operator==(const PageValues&) const = default;
};

// The page-wide tokens in their fixed order: the free text (only when the search text is not
// empty), "BGCBGC" and "TCTCTC" (each only when its colour is not empty), "HDHDHD", then, on
// the image page only, "COMMENTCOMMENT" (when comment is given), "PARTSPARTS", "RETURNRETURN",
// and on the image page "ALTALT" last (the comment as the plain text of an attribute).
void applyPageWideTokens(QString& text, const PageValues& values,
                         const QString* comment = nullptr);
// The same as steps, appended to a page's own.
void appendPageWideSteps(std::vector<Replacement>& steps, const PageValues& values,
                         const QString* comment = nullptr);

}  // namespace album
