#include "dialogs/dialog_frame.h"

#include <QFont>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <vector>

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

void makeRoomForTheFace(QDialog* dialog) {
  std::vector<QWidget*> controls;
  for (QObject* child : dialog->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) controls.push_back(w);
  std::stable_sort(controls.begin(), controls.end(),
                   [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
  int designedLowest = 0;
  for (const QWidget* w : controls) designedLowest = std::max(designedLowest, w->geometry().bottom() + 1);
  const int margin = std::max(0, dialog->height() - designedLowest);
  // Texts that merely touch at their ends (a label grown to the right up to its field) are
  // neighbours, not one above the other.
  constexpr int kSideBySide = 4;
  // Controls designed on one line (a row of buttons) move together.
  int lowest = 0;
  std::vector<QRect> placed;
  for (size_t first = 0; first < controls.size();) {
    size_t end = first + 1;
    while (end < controls.size() && controls[end]->y() == controls[first]->y()) ++end;
    std::vector<QRect> row;
    int shift = 0;
    for (size_t i = first; i < end; ++i) {
      QRect r = controls[i]->geometry();
      r.setHeight(std::max(r.height(), controls[i]->sizeHint().height()));
      row.push_back(r);
    }
    for (bool moved = true; moved;) {
      moved = false;
      for (const QRect& r : row)
        for (const QRect& above : placed) {
          const QRect at = r.translated(0, shift);
          const int shared = std::min(at.right(), above.right()) - std::max(at.left(), above.left());
          if (shared > kSideBySide && at.top() >= above.top() && at.top() <= above.bottom()) {
            shift += above.bottom() + 1 - at.top();
            moved = true;
          }
        }
    }
    for (size_t i = first; i < end; ++i) {
      const QRect r = row[i - first].translated(0, shift);
      controls[i]->setGeometry(r);
      placed.push_back(r);
      lowest = std::max(lowest, r.bottom() + 1);
    }
    first = end;
  }
  if (lowest + margin > dialog->height()) dialog->setFixedHeight(lowest + margin);
}

void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls) {
  for (const auto& [widget, name] : controls) widget->setObjectName(QLatin1String(name));
}

}  // namespace dialog_frame
