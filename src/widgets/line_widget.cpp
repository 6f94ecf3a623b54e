/*
 * Draws a white line whose end, kept in twips, sets the widget's width in pixels.
 */
#include "widgets/line_widget.h"

#include <QPainter>

#include "platform/twips.h"

using namespace album;

LineWidget::LineWidget(QWidget* parent) : QWidget(parent) {
  // Clicks on the line reach what lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::setX2(double twips) {
  m_x2 = twips;
  setGeometry(0, 0, std::max(0, px(twips)), 2);
}

void LineWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
}
