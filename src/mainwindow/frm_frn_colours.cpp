// The colour fields of frmFRN: cmbBGC with cmdBGC (background) and cmbTC with cmdTC (text). The
// texts are what the settings and the pages keep; the buttons show them, except after a pick in
// the colour dialog, when the texts are taken from the buttons.
//
// Change handling runs when the user edits a text (typing, deleting, pasting) and when the
// program sets a different text (setColourText); a pick from the drop-down list changes the
// text without it and reaches the button by Enter or by leaving the field.
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "colours/colour_conversion.h"
#include "mainwindow/colour_button.h"
#include "mainwindow/frm_frn.h"
#include "mainwindow/window_services.h"

ColourButton* frmFRN::buttonOf(QComboBox* field) const { return field == cmbBGC ? cmdBGC : cmdTC; }

void frmFRN::ColorSet() {
  for (QComboBox* field : {cmbBGC, cmbTC})
    // A text that does not convert (a drop-down entry that is no colour) leaves the button as
    // it was.
    if (const auto colour = colourByShortTextRule(field->currentText()))
      buttonOf(field)->setColour(*colour);
}

void frmFRN::RevColorSet() {
  setColourText(cmbBGC, colourText(cmdBGC->colour()));
  setColourText(cmbTC, colourText(cmdTC->colour()));
}

void frmFRN::HexCheck() {
  setColourText(cmbBGC, ::HexCheck(cmbBGC->currentText()));
  setColourText(cmbTC, ::HexCheck(cmbTC->currentText()));
}

void frmFRN::setColourText(QComboBox* field, const QString& text) {
  if (field->currentText() == text) return;
  QLineEdit* edit = field->lineEdit();
  const int cursor = edit->cursorPosition();
  field->setEditText(text);
  edit->setCursorPosition(std::min<int>(cursor, int(text.size())));
  colourFieldChanged(field);
}

void frmFRN::colourFieldChanged(QComboBox* field) {
  HexCheck();
  // No short-text rule here: "#" gives black.
  if (const auto colour = ColorChange(field->currentText())) buttonOf(field)->setColour(*colour);
  RefreshThumb(m_settings.refreshMode());
}

void frmFRN::colourFieldKeyPress(QComboBox* field, int character) {
  if (character == '\r')
    if (const auto colour = colourByShortTextRule(field->currentText()))
      buttonOf(field)->setColour(*colour);
  RefreshThumb(m_settings.refreshMode());
}

void frmFRN::colourFieldLostFocus(QComboBox* field) {
  if (const auto colour = colourByShortTextRule(field->currentText()))
    buttonOf(field)->setColour(*colour);
  RefreshThumb(m_settings.refreshMode());
}

void frmFRN::colourFieldEvent(QComboBox* field, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // A key that types a character (Enter, Backspace and control characters included), before
    // the character reaches the text.
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (!typed.isEmpty()) colourFieldKeyPress(field, typed.at(0).unicode());
  } else if (event->type() == QEvent::FocusOut) {
    // Opening the field's own drop-down list, or switching to another program, is no leaving.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
      colourFieldLostFocus(field);
  }
}

void frmFRN::colourButtonClick(ColourButton* button) {
  const std::optional<ColourNumber> chosen = m_services.colourPicker->pickColour(this);
  if (chosen) {
    button->setColour(*chosen);
    RevColorSet();
  }
  cmbFree1->setFocus();
  if (chosen) RefreshThumb(m_settings.refreshMode());
}
