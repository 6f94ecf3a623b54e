// Undo and redo on the main window: the menu 「編集」 with 「元に戻す」 and 「やり直す」 (Ctrl+Z;
// Ctrl+Shift+Z and Ctrl+Y), the edits recorded as steps of the album's history, and the drag of
// rows in the list, which moves them as one undoable edit.
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "imagelist/list_commands.h"
#include "imagelist/list_reorder.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/preview_panel.h"

using namespace album;

namespace {

// The text fields of the album have an undo of their own, which would take the keys while one
// has the focus: the album's undo takes them there too, so that one key undoes everything.
class HistoryKeys : public QObject {
 public:
  HistoryKeys(QObject* parent, QList<QAction*> actions) : QObject(parent), m_actions(actions) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : m_actions)
      for (const QKeySequence& key : action->shortcuts())
        if (key.matches(pressed) == QKeySequence::ExactMatch) {
          // Not taken by the field: the shortcut reaches the window's action.
          event->ignore();
          return true;
        }
    return QObject::eventFilter(watched, event);
  }

 private:
  QList<QAction*> m_actions;
};

// Keeps a count raised for the length of a scope.
class DepthScope {
 public:
  explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~DepthScope() { --m_depth; }

 private:
  int& m_depth;
};

}  // namespace

void MainWindow::createEditMenu() {
  // Beside 「ファイル」, before the menu-bar item 「設定」, as desktop programs order them.
  m_editMenu = new QMenu(QStringLiteral("編集(&E)"), this);
  m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
  m_editMenu->setToolTipsVisible(true);
  menuBar()->insertMenu(m_optionsAction, m_editMenu);
  m_undoAction = m_editMenu->addAction(QStringLiteral("元に戻す(&U)"));
  m_undoAction->setObjectName(QStringLiteral("mnuUndo"));
  m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  m_redoAction = m_editMenu->addAction(QStringLiteral("やり直す(&R)"));
  m_redoAction->setObjectName(QStringLiteral("mnuRedo"));
  m_redoAction->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {m_undoAction, m_redoAction}) {
    // The keys work wherever the focus is in the window, the menu closed.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  connect(m_undoAction, &QAction::triggered, this, &MainWindow::undo);
  connect(m_redoAction, &QAction::triggered, this, &MainWindow::redo);
  updateHistoryActions();
}

void MainWindow::bindHistory() {
  auto* keys = new HistoryKeys(this, {m_undoAction, m_redoAction});
  const struct {
    QComboBox* combo;
    const char* name;
  } combos[] = {{m_freeSearchCombo, "Free"},
                {m_freeReplaceCombo, "->"},
                {findChild<QComboBox*>(QStringLiteral("cmbBGC")), "BG Color"},
                {findChild<QComboBox*>(QStringLiteral("cmbTC")), "Text Color"}};
  int field = 0;
  for (const auto& c : combos) {
    const int key = ++field;
    const QString name = QString::fromUtf8(c.name);
    // The combo box has the focus and hands the keys to its field itself.
    c.combo->installEventFilter(keys);
    connect(c.combo, &QComboBox::editTextChanged, this,
            [this, key, name] { fieldEdited(key, name); });
  }
  m_headerEdit->installEventFilter(keys);
  m_outputFolderEdit->installEventFilter(keys);
  connect(m_headerEdit, &QLineEdit::textChanged, this,
          [this, key = ++field] { fieldEdited(key, QStringLiteral("Header")); });
  connect(m_outputFolderEdit, &QPlainTextEdit::textChanged, this,
          [this, key = ++field] { fieldEdited(key, QStringLiteral("File Path")); });

  // After the list's drop target for files: the view sees its own row drags first.
  m_imageListView->acceptRowMoves();
  connect(m_imageListView, &ImageListView::moveRequested, this, [this](int position) {
    recordEdit(QStringLiteral("並べ替え"),
               [&] { applyOutcome(moveSelectedTo(m_list, position, m_settings)); });
  });
}

void MainWindow::startHistory() {
  m_history.clear();
  m_fieldsSeen = collectFields();
  m_recording = true;
  updateHistoryActions();
}

AlbumState MainWindow::albumState() const { return {m_list.state(), collectFields(), m_settings}; }

void MainWindow::recordEdit(const QString& name, const std::function<void()>& edit) {
  if (!m_recording || m_editDepth > 0) {
    edit();
    return;
  }
  AlbumState before = albumState();
  {
    const DepthScope inside(m_editDepth);
    edit();
  }
  const AlbumState after = albumState();
  m_history.record(std::move(before), after, name);
  m_fieldsSeen = after.fields;
  updateHistoryActions();
}

void MainWindow::fieldEdited(int field, const QString& name) {
  if (!m_recording || m_editDepth > 0) return;
  const FormFields now = collectFields();
  // The list as it stands: a field's change handling may have refreshed the preview already,
  // which only completes the last row, as the refresh after an undo does again.
  AlbumState before{m_list.state(), m_fieldsSeen, m_settings};
  m_history.record(std::move(before), {m_list.state(), now, m_settings}, name, field);
  m_fieldsSeen = now;
  updateHistoryActions();
}

void MainWindow::restoreAlbumState(AlbumState state) {
  {
    const DepthScope inside(m_editDepth);
    m_list.restore(std::move(state.list));
    // The window stays where it is and as large as it is.
    const FormFields now = collectFields();
    state.fields.Top = now.Top;
    state.fields.Left = now.Left;
    state.fields.Width = now.Width;
    state.fields.Height = now.Height;
    applyFields(state.fields);
    m_settings = state.settings;
    ColorSet();
    m_fieldsSeen = collectFields();
  }
  // What the window shows follows: the current entry's picture and page, and the preview. The
  // refresh completes the last row with dummies as it always does, and writes the list page so;
  // the list itself stays exactly as it was put back.
  ThumbView();
  ImageList::State exact = m_list.state();
  RefreshThumb(m_settings.refreshAfterEdit());
  if (m_list.entries() != exact.entries || m_list.currentIndex() != exact.current ||
      m_list.state().marks != exact.marks) {
    const DepthScope inside(m_editDepth);
    m_list.restore(std::move(exact));
  }
}

void MainWindow::undo() {
  if (m_editDepth > 0) return;
  if (std::optional<AlbumState> state = m_history.undo(albumState()))
    restoreAlbumState(std::move(*state));
  updateHistoryActions();
}

void MainWindow::redo() {
  if (m_editDepth > 0) return;
  if (std::optional<AlbumState> state = m_history.redo(albumState()))
    restoreAlbumState(std::move(*state));
  updateHistoryActions();
}

void MainWindow::updateHistoryActions() {
  if (!m_undoAction) return;
  const struct {
    QAction* action;
    bool enabled;
    QString name;
    const char* verb;
  } rows[] = {{m_undoAction, m_history.canUndo(), m_history.undoName(), "元に戻す"},
              {m_redoAction, m_history.canRedo(), m_history.redoName(), "やり直す"}};
  for (const auto& r : rows) {
    r.action->setEnabled(r.enabled);
    const QString tip = r.enabled ? QString::fromUtf8(r.verb) + QStringLiteral(": ") + r.name
                                  : QString::fromUtf8(r.verb);
    r.action->setToolTip(tip);
    r.action->setStatusTip(tip);
  }
}
