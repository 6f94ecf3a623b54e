// The main window's controls at their designed places (twips), named by their designed names.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/twips.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace designed {

// Places widget at a designed rectangle and returns it.
template <typename W>
W* place(W* widget, double left, double top, double width, double height) {
  widget->setGeometry(album::pxRect(left, top, width, height));
  return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, Qt::Alignment align,
              double left, double top, double width, double height);
// An editable drop-down field that never adds what is typed to its list.
QComboBox* editableCombo(QWidget* parent, const char* name, double left, double top,
                         double width, double height);
// The same that does not complete what is typed from its list either, as the main window's
// drop-down lists hold exactly what their list files hold.
QComboBox* combo(QWidget* parent, const char* name, double left, double top, double width,
                 double height);
// A button that Enter does not press as a default; tip may be empty.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                    double left, double top, double width, double height);
// Adds drop-down entries; the text of the editable field stays as it stands.
void addItems(QComboBox* field, const QStringList& items);
QLineEdit* lineEdit(QWidget* parent, const char* name, double left, double top, double width,
                    double height);

}  // namespace designed
