// A colour row of the main window: a caption, a button whose face shows the colour, and an
// editable field holding the colour's text ("#0f00bf"). The text is what the settings and the
// pages keep; the button shows it, except after a pick in the colour dialog, when the text is
// taken from the button.
//
// Change handling: textChanged() follows when the user edits the text (typing, deleting,
// pasting) and when the program sets a different text (setTextChanging); a pick from the
// drop-down list changes the text without it and reaches the button by Enter or by leaving the
// field. Every key that types a character and every leaving asks for a preview refresh.
#pragma once

#include <QWidget>
#include <optional>

#include "colours/colour_conversion.h"

class ColourButton;
class QComboBox;
class QLabel;

class ColourField : public QWidget {
  Q_OBJECT

 public:
  // The designed names of the row's caption, button and field, and the row's place (twips):
  // the caption at (left + 50, top), the button at (left, top + 210), the field at
  // (left + 290, top + 190).
  struct Design {
    const char* labelName;
    QString caption;
    double captionWidth;
    const char* buttonName;
    const char* fieldName;
    QString text;  // the text before any settings are read
    double left;
    double top;
  };
  ColourField(const Design& design, QWidget* parent);

  QString text() const;
  // Sets the text without change handling.
  void setText(const QString& text);
  // Sets the text from the program; the change handling follows when it differs.
  void setTextChanging(const QString& text);
  // Where the row starts (its button's left edge), in twips.
  void setLeftTwips(double left);

  album::ColourNumber buttonColour() const;
  // The button shows colour; nothing changes for no colour.
  void showOnButton(std::optional<album::ColourNumber> colour);
  // Drop-down entries as the list files hold them.
  void addItems(const QStringList& items);

 signals:
  void textChanged();
  void refreshWanted();
  void buttonClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keyTyped(QChar character);

  QLabel* m_label;
  ColourButton* m_button;
  QComboBox* m_field;
};
