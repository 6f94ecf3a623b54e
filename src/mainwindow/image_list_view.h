// The list box lstImages: a QListView that shows the ImageList model and keeps its own selection
// and current row in step with the model's selected marks and current entry, both ways.
//
// The model is the one home of the marks. A user's click, Shift+click, Ctrl+click, drag or key
// moves the view's selection; when that event has been handled, the view's selection is written
// into the model's marks (without a click), and the view's current row is made the model's current
// entry once, which raises the model's clicked() (the list's Click event) unless the model is
// disabled. A mouse press on a row always clicks; a key or a drag clicks when it moved the current
// row. A change the program makes on the model (marks, current entry, rows inserted or removed,
// the whole list replaced) is shown by the view and never written back: the view's own reactions
// to it (Qt moves the current row off a removed row, for one) are not the user's doing, and the
// model is never changed from inside one of its own changes.
//
// Dragging an entry, or the selected block from one of its entries, to another place in the list
// asks for a move there (moveRequested), a line between the rows showing where it goes; the view
// itself moves nothing. Such a drag carries a type of its own, known to this view alone.
#pragma once

#include <QListView>

class QMimeData;
namespace album { class ImageList; }

class ImageListView : public QListView {
  Q_OBJECT

 public:
  explicit ImageListView(QWidget* parent = nullptr);
  // The view shows `list` from now on; the list outlives the view.
  void setImageList(album::ImageList* list);
  album::ImageList* imageList() const { return m_list; }
  // From now on a drag of rows is taken by the view before any drop handling installed on its
  // viewport earlier (a drop of files keeps going there).
  void acceptRowMoves();
  // The data a drag of this view's rows carries; a test hands it to a drop of its own.
  QMimeData* rowDragData() const;
  // The gap a drop at `pos` (viewport coordinates) puts the dragged rows in: the position of
  // the row before which they go, count() for the end.
  int dropPositionAt(const QPoint& pos) const;
  // The gap shown as the drop place, -1 while no row drag is over the list.
  int shownDropPosition() const { return m_dropPosition; }

 signals:
  // The DblClick event: a double click on a row. Its first click has already made the row
  // current and raised the Click event.
  void rowDoubleClicked(int row);
  // The selected rows were dropped in the gap before list position `position`.
  void moveRequested(int position);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void paintEvent(QPaintEvent* event) override;
  // The keys pass over a separator line: it holds no picture to show.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  // Model to view.
  void showMarks(int first, int last);
  void showCurrent(int row);
  // View to model, after a user's event: `base` runs the view's own handling of it.
  template <typename Base>
  void userEvent(Base base, bool clickAlways);
  void takeMarksFromView();
  // A drag of rows over the viewport, and its drop; false for any other event.
  bool rowDragEvent(QEvent* event);
  bool isRowDrag(const QMimeData* dropped) const;
  void showDropPosition(int position);

  friend class RowDragFilter;

  album::ImageList* m_list = nullptr;
  bool m_applying = false;        // the view is being set from the model: nothing goes back
  int m_userEvents = 0;           // inside a user's event
  bool m_selectionMoved = false;  // the view's selection changed during it
  bool m_currentMoved = false;    // the view's current row changed during it
  int m_dropPosition = -1;        // the gap a row drag over the list would drop into
};
