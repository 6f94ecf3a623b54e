// The preview refresh of the fields whose text enters the list page (the header, the free text
// and its replacement): typing refreshes once the typing pauses, not at every key. A list of
// 100,000 entries makes a page that takes a second to write, and a header is its file's name:
// a page per key would write "a-list.html", "ab-list.html" … each in turn.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QComboBox;
class QLineEdit;

class TypingRefresh : public QObject {
  Q_OBJECT

 public:
  // How long the typing pauses before the refresh follows.
  static constexpr int kPauseMs = 400;

  // refresh is run on the window's thread, once per pause in the typing.
  TypingRefresh(std::function<void()> refresh, QObject* parent);

  // The user's edits of the field start the pause anew; Enter or leaving the field refreshes at
  // once when an edit waits. The program's own setting of the text refreshes nothing here: the
  // command that set it refreshes after it.
  void watch(QLineEdit* field);
  // The same for an editable drop-down list; a pick from its list refreshes at once.
  void watch(QComboBox* field);

  // An edit waits for its refresh.
  bool pending() const { return m_pause.isActive(); }
  // Runs the waiting refresh now, if one waits.
  void flush();

 private:
  std::function<void()> m_refresh;
  QTimer m_pause;
};
