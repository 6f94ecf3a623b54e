// What the two dialogs share: places designed in twips, a fixed size, no minimise or maximise
// button, and buttons that do not react to Enter or Escape by themselves.
#pragma once

#include <QDialog>
#include <initializer_list>
#include <utility>

#include "platform/twips.h"

class QKeyEvent;
class QPushButton;

// A dialog that Escape does not close: it is closed by its own buttons or its close box only.
class FramedDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

namespace dialog_frame {

// Fixes the client area at its designed size in twips (the frame is the window manager's), sets
// the title, the window buttons (close only) and the Japanese face the controls are designed for.
void setUpDialog(QDialog* dialog, const QString& title, double clientWidthTwips,
                 double clientHeightTwips);

// A label or check box at its designed place whose text is never cut: where the text needs more
// room than designed (the face here is wider than the one the dialog was drawn for) it grows to
// the right, within the dialog, and it is drawn above the control designed just below it, which
// its last pixels overlap.
void keepTextWhole(QWidget* widget);

// Gives every field and text its face's full height and moves down what would then overlap the
// control above it, growing the dialog by as much: the places were designed for a smaller face,
// with a text's last pixels under the field below it. Controls side by side stay side by side.
void makeRoomForTheFace(QDialog* dialog);

// Gives each control its designed control name as its objectName: the name it is found by.
void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls);

}  // namespace dialog_frame
