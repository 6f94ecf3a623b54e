// A command button whose caption breaks between words when it is wider than the button, as the
// designed captions ("Dummy Insert", "Spacer Insert") do on their narrow buttons.
#pragma once

#include <QPushButton>

class CaptionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
