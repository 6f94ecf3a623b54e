#include "mainwindow/image_list_view.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <memory>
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

// A drag of rows: the process and the view it comes from, so that a drag of another window's
// rows (another run of the program) is no move here.
const QString kRowDragType = QStringLiteral("application/x-fernlightpage-list-rows");

}  // namespace

// Sees the viewport's drag events before the filters installed on it earlier.
class RowDragFilter : public QObject {
 public:
  explicit RowDragFilter(ImageListView* view) : QObject(view), m_view(view) {}
  // Only the drag events reach the view: the viewport's others come also while the view is
  // being destroyed, when it is no ImageListView any more.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::DragLeave:
      case QEvent::Drop:
        return m_view->rowDragEvent(event);
      default:
        return false;
    }
  }

 private:
  ImageListView* m_view;
};

ImageListView::ImageListView(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view starts drags of its rows; what is dropped on it is handled by acceptRowMoves and
  // the window's drop targets.
  setDragDropMode(QAbstractItemView::DragOnly);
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
    for (int i = range.top(); i <= range.bottom() && i < int(marks.size()); ++i) marks[i] = 1;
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
  if (!next.isValid() || m_list->entry(next.row()) != album::ImageList::kSeparator) return next;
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

void ImageListView::acceptRowMoves() { viewport()->installEventFilter(new RowDragFilter(this)); }

QMimeData* ImageListView::rowDragData() const {
  auto* rows = new QMimeData;
  rows->setData(kRowDragType, QStringLiteral("%1:%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(quintptr(this))
                                  .toLatin1());
  return rows;
}

bool ImageListView::isRowDrag(const QMimeData* dropped) const {
  if (!dropped || !dropped->hasFormat(kRowDragType)) return false;
  std::unique_ptr<QMimeData> own(rowDragData());
  return dropped->data(kRowDragType) == own->data(kRowDragType);
}

int ImageListView::dropPositionAt(const QPoint& pos) const {
  if (!m_list || m_list->isEmpty()) return 0;
  const QModelIndex at = indexAt(pos);
  if (!at.isValid())
    return pos.y() < visualRect(m_list->index(0)).top() ? 0 : m_list->count();
  return pos.y() < visualRect(at).center().y() ? at.row() : at.row() + 1;
}

void ImageListView::showDropPosition(int position) {
  if (position == m_dropPosition) return;
  m_dropPosition = position;
  viewport()->update();
}

bool ImageListView::rowDragEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!isRowDrag(drag->mimeData())) return false;
      const QPoint pos = drag->position().toPoint();
      showDropPosition(dropPositionAt(pos));
      // Near the top or the bottom the list scrolls on while the drag stays there.
      const int margin = autoScrollMargin();
      if (pos.y() < margin || pos.y() > viewport()->height() - margin) startAutoScroll();
      drag->setDropAction(Qt::MoveAction);
      drag->accept();
      return true;
    }
    case QEvent::DragLeave:
      showDropPosition(-1);
      return false;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!isRowDrag(drop->mimeData())) return false;
      stopAutoScroll();
      showDropPosition(-1);
      drop->setDropAction(Qt::MoveAction);
      drop->accept();
      emit moveRequested(dropPositionAt(drop->position().toPoint()));
      return true;
    }
    default:
      return false;
  }
}

void ImageListView::startDrag(Qt::DropActions) {
  if (!m_list || m_list->selectedRows().isEmpty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(rowDragData());
  // The drop moves the rows while the drag is still under way, inside this user's event: what
  // the move changes is the program's doing, and nothing of it goes back to the model.
  const int events = m_userEvents;
  m_userEvents = 0;
  drag->exec(Qt::MoveAction, Qt::MoveAction);
  m_userEvents = events;
  m_selectionMoved = m_currentMoved = false;
  showDropPosition(-1);
}

void ImageListView::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (m_dropPosition < 0 || !m_list) return;
  int y = 0;
  if (m_list->isEmpty())
    y = 0;
  else if (m_dropPosition < m_list->count())
    y = visualRect(m_list->index(m_dropPosition)).top();
  else
    y = visualRect(m_list->index(m_list->count() - 1)).bottom() + 1;
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.drawLine(0, y, viewport()->width(), y);
}
