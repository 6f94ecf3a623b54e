// A double click with the left button as a command of a widget, in place of what the widget
// itself does with it (a text field would select a word).
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class DoubleClickCommand : public QObject {
 public:
  // widget receives the mouse events (for a scroll area, its viewport). Owned by the widget.
  static DoubleClickCommand* install(QWidget* widget, std::function<void()> command);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DoubleClickCommand(QWidget* widget, std::function<void()> command);
  std::function<void()> m_command;
};
