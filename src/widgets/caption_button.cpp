/*
 * Paints a push button in two steps: the style draws the frame without its label, then the caption
 * is drawn over it with word wrap. A focus frame goes on top.
 */
#include "widgets/caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // CE_PushButton would draw the caption too, on one line beneath the wrapped one.
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  // The caption keeps its text; only its lines break, and it stays centred.
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area.adjusted(-2, 0, 2, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = area;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
