#include "dialogs/dialog_frame.h"

#include <QFont>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

using namespace album;

void FramedDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on Escape; here no button answers it by itself.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace dialog_frame {

void setUpDialog(QDialog* dialog, const QString& title, double clientWidthTwips,
                 double clientHeightTwips) {
  dialog->setWindowTitle(title);
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Dragging the border changes nothing: the dialog keeps its designed size.
  dialog->setFixedSize(px(clientWidthTwips), px(clientHeightTwips));
  // The face holds Japanese and Latin alike; a dialog whose fields need a smaller size sets it.
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(12);
  dialog->setFont(font);
}

void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls) {
  for (const auto& [widget, name] : controls) widget->setObjectName(QLatin1String(name));
}

}  // namespace dialog_frame
