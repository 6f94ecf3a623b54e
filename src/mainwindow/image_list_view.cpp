#include "mainwindow/image_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "imagelist/image_list.h"

using namespace album;

namespace {

// Sets and resets a flag for the length of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
  ~FlagScope() { m_flag = m_was; }

 private:
  bool& m_flag;
  bool m_was;
};

}  // namespace

ImageListView::ImageListView(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  // Every row is one line of text: the view need not measure each row, which keeps a list of
  // ten thousand entries quick to lay out.
  setUniformItemSizes(true);
}

void ImageListView::setImageList(ImageList* list) {
  m_list = list;
  setModel(list);
  connect(list, &ImageList::marksChanged, this, &ImageListView::showMarks);
  connect(list, &ImageList::currentRowChanged, this, &ImageListView::showCurrent);
  // A selected range of the view grows over a row inserted inside it; the model's new row is
  // unmarked, so the view takes the marks of inserted rows from the model.
  connect(list, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            showMarks(first, last);
            showCurrent(m_list->currentIndex());
          });
  connect(list, &QAbstractItemModel::rowsRemoved, this,
          [this] { showCurrent(m_list->currentIndex()); });
  // Only what the user's own events change counts; everything else the view does by itself.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (m_userEvents > 0 && !m_applying) m_selectionMoved = true;
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (m_userEvents > 0 && !m_applying) m_currentMoved = true;
  });
}

void ImageListView::showMarks(int first, int last) {
  if (m_applying || !m_list) return;
  FlagScope applying(m_applying);
  last = std::min(last, m_list->count() - 1);
  if (first > last) return;
  QItemSelectionModel* selection = selectionModel();
  if (first == last) {
    selection->select(m_list->index(first), m_list->isSelected(first)
                                                ? QItemSelectionModel::Select
                                                : QItemSelectionModel::Deselect);
    return;
  }
  // One range per run of marked rows: a long list with a few marks costs a few ranges.
  QItemSelection marked;
  for (int i = first; i <= last; ++i) {
    if (!m_list->isSelected(i)) continue;
    int end = i;
    while (end + 1 <= last && m_list->isSelected(end + 1)) ++end;
    marked.select(m_list->index(i), m_list->index(end));
    i = end;
  }
  selection->select(QItemSelection(m_list->index(first), m_list->index(last)),
                    QItemSelectionModel::Deselect);
  if (!marked.isEmpty()) selection->select(marked, QItemSelectionModel::Select);
}

void ImageListView::showCurrent(int row) {
  if (m_applying || !m_list) return;
  FlagScope applying(m_applying);
  const QModelIndex at = row >= 0 && row < m_list->count() ? m_list->index(row) : QModelIndex();
  if (selectionModel()->currentIndex() != at)
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
  if (at.isValid()) scrollTo(at);
}

void ImageListView::takeMarksFromView() {
  std::vector<char> marks(m_list->count(), 0);
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int i = range.top(); i <= range.bottom() && i < int(marks.size()); ++i)
      marks[i] = m_list->flags(m_list->index(i)).testFlag(Qt::ItemIsSelectable);
  FlagScope applying(m_applying);
  m_list->assignMarks(std::move(marks), m_list->currentIndex());
}

template <typename Base>
void ImageListView::userEvent(Base base, bool clickAlways) {
  if (!m_list) {
    base();
    return;
  }
  ++m_userEvents;
  if (m_userEvents == 1) m_selectionMoved = m_currentMoved = false;
  base();
  if (--m_userEvents > 0) return;
  if (m_selectionMoved) takeMarksFromView();
  const QModelIndex current = selectionModel()->currentIndex();
  // Making the row current raises the model's clicked(); its handlers may change the list, and
  // the view follows them through the model's signals.
  if (current.isValid() && (clickAlways || m_currentMoved)) m_list->setCurrentIndex(current.row());
}

void ImageListView::mousePressEvent(QMouseEvent* event) {
  // A press on a row is the list's Click event, also on the row that is current already.
  const bool onRow = indexAt(event->position().toPoint()).isValid();
  userEvent([&] { QListView::mousePressEvent(event); }, onRow);
}

void ImageListView::mouseMoveEvent(QMouseEvent* event) {
  userEvent([&] { QListView::mouseMoveEvent(event); }, false);
}

void ImageListView::mouseReleaseEvent(QMouseEvent* event) {
  userEvent([&] { QListView::mouseReleaseEvent(event); }, false);
}

void ImageListView::keyPressEvent(QKeyEvent* event) {
  userEvent([&] { QListView::keyPressEvent(event); }, false);
}

QModelIndex ImageListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QListView::moveCursor(action, modifiers);
  if (!next.isValid() || next.flags().testFlag(Qt::ItemIsSelectable)) return next;
  const bool back = action == MoveUp || action == MovePrevious || action == MovePageUp ||
                    action == MoveHome;
  const int row = next.row() + (back ? -1 : 1);
  if (row < 0 || row >= model()->rowCount()) return currentIndex();
  return model()->index(row, 0);
}

void ImageListView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (!at.isValid() || event->button() != Qt::LeftButton) {
    QListView::mouseDoubleClickEvent(event);
    return;
  }
  // A double click whose first press did not reach the row (a synthetic one, or the list changed
  // in between) gets its click first.
  if (selectionModel()->currentIndex() != at) {
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    mousePressEvent(&press);
  }
  // The Click handling may have changed the list: the row is the current one now.
  const QModelIndex current = selectionModel()->currentIndex();
  if (current.isValid()) emit rowDoubleClicked(current.row());
}
