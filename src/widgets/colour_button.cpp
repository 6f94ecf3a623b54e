/*
 * Paints a button as a plain field of its colour with a hand-drawn edge, leaving the widget style
 * out, and converts between colour numbers and QColor. The setter stores the number and schedules
 * a repaint, which converts it for drawing.
 */
#include "widgets/colour_button.h"

#include <QPainter>
#include <QStyleOptionButton>

using namespace album;

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {}

void ColourButton::setColour(ColourNumber colour) {
  if (colour == m_colour) return;
  m_colour = colour;
  update();
}

void ColourButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect face = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(face, toQColor(m_colour));
  // A raised edge, sunken while pressed, so that it still reads as a button at 17 pixels.
  const QColor light = isDown() ? QColor(64, 64, 64) : QColor(255, 255, 255);
  const QColor dark = isDown() ? QColor(255, 255, 255) : QColor(64, 64, 64);
  painter.setPen(light);
  painter.drawLine(face.topLeft(), face.topRight());
  painter.drawLine(face.topLeft(), face.bottomLeft());
  // Drawn after the light lines, so the corners they share, top right and bottom left, come out
  // dark.
  painter.setPen(dark);
  painter.drawLine(face.bottomLeft(), face.bottomRight());
  painter.drawLine(face.topRight(), face.bottomRight());
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(face.adjusted(2, 2, -2, -2));
  }
}

QColor toQColor(ColourNumber colour) {
  // 0x0000FF gives pure red; bits above the lowest 24 are dropped.
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

ColourNumber toColourNumber(const QColor& colour) {
  // Red 1, green 2, blue 3 give 1 + 512 + 196608 = 197121; alpha is lost.
  return ColourNumber(colour.red()) + 256u * ColourNumber(colour.green()) +
         65536u * ColourNumber(colour.blue());
}
