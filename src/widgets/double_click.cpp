/*
 * Watches a widget through an event filter and runs a command on a left double click; other events
 * pass on untouched.
 */
#include "widgets/double_click.h"

#include <QMouseEvent>
#include <QWidget>

DoubleClickCommand::DoubleClickCommand(QWidget* widget, std::function<void()> command)
    : QObject(widget), m_command(std::move(command)) {
  widget->installEventFilter(this);
}

DoubleClickCommand* DoubleClickCommand::install(QWidget* widget, std::function<void()> command) {
  return new DoubleClickCommand(widget, std::move(command));
}

bool DoubleClickCommand::eventFilter(QObject*, QEvent* event) {
  // The type is tested first because the cast holds only for mouse events.
  if (event->type() != QEvent::MouseButtonDblClick ||
      static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
    return false;
  m_command();
  return true;
}
