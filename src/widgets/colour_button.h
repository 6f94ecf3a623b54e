// A graphical-style button without a caption whose face shows a colour: cmdBGC and cmdTC.
#pragma once

#include <QPushButton>

#include "colours/colour_conversion.h"

class ColourButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ColourButton(QWidget* parent = nullptr);
  // The face colour as a colour number (red in the lowest byte); white until set.
  album::ColourNumber colour() const { return m_colour; }
  void setColour(album::ColourNumber colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  album::ColourNumber m_colour = album::kWhite;
};

// A colour number as a QColor and back.
QColor toQColor(album::ColourNumber colour);
album::ColourNumber toColourNumber(const QColor& colour);
