// The settings store: the seven settings every window shares, and the main window's fields
// that the settings and project files keep, exchanged with the window as one plain struct.
#pragma once

#include <QString>

#include "imagelist/list_options.h"
#include "settings/project_answers.h"

namespace album {

// A flag or row width held as a number or as the text of a number: every use takes it as a
// number. Text that is no number (or an infinity or NaN) counts as 0.
double numericValue(QStringView text);

// The leading-number scan: blanks and tabs are passed over wherever they stand, the number at
// the start of what remains is taken ("." as the decimal point), the rest ignored; 0 without a
// leading number (or one too large for a double).
double leadingNumber(QStringView text);

struct Settings {
  QString TemplatePath;
  int ThumbnailCount = 0;  // thumbnails per row; 0 while empty (before any settings are read)
  QString PartsLocation;
  QString ReturnURL;
  QString SaveFlag;                               // "1" on; kept as the text found in the file
  LandscapeTest HVCheck = LandscapeTest::ByName;  // the file's "name" or "size"
  QString RefreshFlag;                            // "1" on
  // The questions the user asked the project not to repeat (project_answers.h).
  ProjectAnswers answers;

  // The values of a first start, when there is no settings file yet.
  static Settings defaults();

  // The row width the list and the list page step by: never below 1 (2 while still empty).
  int rowWidth() const { return ThumbnailCount >= 1 ? ThumbnailCount : 2; }
  bool saveOnExecute() const { return numericValue(SaveFlag) == 1; }
  // RefreshFlag as the mode of a preview refresh (its whole part); 0 when it is no number.
  int refreshMode() const;

  // The preview refresh of RefreshFlag after an edit (mode 1 shows the current page, mode 3
  // reloads in place, every other mode nothing), and after a move, which counts the mode two
  // higher.
  PreviewRefresh refreshAfterEdit() const;
  PreviewRefresh refreshAfterMove() const;

  bool operator==(const Settings&) const = default;

  // What the list commands follow; a caller hands its settings to them as they are.
  operator ListOptions() const {
    return {rowWidth(), refreshAfterEdit(), refreshAfterMove(), HVCheck};
  }
};

// The main window as designed, frame included, in twips; its client area is 12060 x 7455.
constexpr float kDesignedWindowWidth = 12180;
constexpr float kDesignedWindowHeight = 8145;

// The main window's fields kept in the settings file. Positions and sizes are in twips.
struct FormFields {
  QString freeSearch;       // the free search text (cmbFree1; the file's freeB)
  QString freeReplacement;  // its replacement (cmbFree2; freeA)
  QString header;           // the header (Text2; FileHeader)
  QString outputFolder;     // the output folder (txtFilePath; FilePath)
  float Top = 0;
  float Left = 0;
  float Width = kDesignedWindowWidth;  // the designed window, frame included
  float Height = kDesignedWindowHeight;
  QString backgroundColour = QStringLiteral("#0f00bf");  // cmbBGC; BGC
  QString textColour = QStringLiteral("#ffffff");        // cmbTC; TxtC

  // What the first start's settings file holds beside Settings::defaults(): a small window,
  // black on white.
  static FormFields firstStart();
};

}  // namespace album
