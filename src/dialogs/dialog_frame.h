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

// Gives each control its designed control name as its objectName: the name it is found by.
void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls);

}  // namespace dialog_frame
