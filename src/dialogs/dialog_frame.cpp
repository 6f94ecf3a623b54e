#include "dialogs/dialog_frame.h"

#include <QFont>
#include <QPushButton>
#include <QWidget>

namespace dialog_frame {

void setUpDialog(QDialog* dialog, const QString& title, double clientWidthTwips,
                 double clientHeightTwips) {
  dialog->setWindowTitle(title);
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Dragging the border changes nothing: the dialog keeps its designed size.
  dialog->setFixedSize(px(clientWidthTwips), px(clientHeightTwips));
  // The controls are designed for a 12-pixel font; the face holds Japanese and Latin alike.
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(12);
  dialog->setFont(font);
}

void keepTextWhole(QWidget* widget) {
  const int room = widget->parentWidget()->width() - widget->x();
  const int wanted = widget->sizeHint().width();
  if (wanted > widget->width()) widget->resize(qMin(wanted, room), widget->height());
  widget->raise();
}

QPushButton* makeButton(QDialog* dialog, const QString& caption, const QRect& place) {
  auto* button = new QPushButton(caption, dialog);
  button->setGeometry(place);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace dialog_frame
