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
#pragma once

#include <QListView>

namespace album { class ImageList; }

class ImageListView : public QListView {
  Q_OBJECT

 public:
  explicit ImageListView(QWidget* parent = nullptr);
  // The view shows `list` from now on; the list outlives the view.
  void setImageList(album::ImageList* list);
  album::ImageList* imageList() const { return m_list; }

 signals:
  // The DblClick event: a double click on a row. Its first click has already made the row
  // current and raised the Click event.
  void rowDoubleClicked(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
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

  album::ImageList* m_list = nullptr;
  bool m_applying = false;        // the view is being set from the model: nothing goes back
  int m_userEvents = 0;           // inside a user's event
  bool m_selectionMoved = false;  // the view's selection changed during it
  bool m_currentMoved = false;    // the view's current row changed during it
};
