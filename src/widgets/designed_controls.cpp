/*
 * Builds the window's controls from designed rectangles. Each builder creates the control under
 * its parent, which then owns it, converts the rectangle from twips to pixels through place(), and
 * sets the object name. The drop-down list builds on the editable one and tightens it.
 */
#include "widgets/designed_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "widgets/caption_button.h"

using namespace album;

namespace designed {

QLabel* label(QWidget* parent, const char* name, const QString& text, Qt::Alignment align,
              double left, double top, double width, double height) {
  auto* l = place(new QLabel(text, parent), left, top, width, height);
  l->setObjectName(QLatin1String(name));
  // The vertical part is fixed here, so callers pass only a horizontal alignment.
  l->setAlignment(align | Qt::AlignTop);
  return l;
}

QComboBox* editableCombo(QWidget* parent, const char* name, double left, double top,
                         double width, double height) {
  auto* c = place(new QComboBox(parent), left, top, width, height);
  c->setObjectName(QLatin1String(name));
  c->setEditable(true);
  // Without this, Enter would add the typed text to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QComboBox* combo(QWidget* parent, const char* name, double left, double top, double width,
                 double height) {
  QComboBox* c = editableCombo(parent, name, left, top, width, height);
  // Making the field editable gave it a default completer, so this has to come after
  // editableCombo().
  c->setCompleter(nullptr);
  c->setMaxVisibleItems(16);
  return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                    double left, double top, double width, double height) {
  auto* b = place(new CaptionButton(caption, parent), left, top, width, height);
  b->setObjectName(QLatin1String(name));
  if (!tip.isEmpty()) b->setToolTip(tip);
  // Push buttons inside a QDialog are auto-default otherwise, and Enter would press them.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, double left, double top, double width,
                    double height) {
  auto* e = place(new QLineEdit(parent), left, top, width, height);
  e->setObjectName(QLatin1String(name));
  return e;
}

void addItems(QComboBox* field, const QStringList& items) {
  // Filling an empty list selects its first entry, which overwrites the edit text: a blank field
  // given "a" and "b" would show "a". The old text is therefore put back.
  const QString text = field->currentText();
  field->addItems(items);
  if (field->currentText() != text) field->setEditText(text);
}

}  // namespace designed
