// The list box lstImages: a QListView that shows the ImageList model and keeps its own selection
// and current row in step with the model's selected marks and current entry, both ways.
//
// The model is the one home of the marks. A user's click, Shift+click, Ctrl+click or key moves
// the view's selection, which is written into the model's marks (without a click), and then makes
// the view's current row the model's current entry once, which raises the model's clicked() (the
// list's Click event) unless the model is disabled. A change the program makes on the model (marks,
// current entry, rows inserted or removed, the whole list replaced) is shown by the view without
// being written back.
#pragma once

#include <QListView>

class ImageList;

class ImageListView : public QListView {
  Q_OBJECT

 public:
  explicit ImageListView(QWidget* parent = nullptr);
  // The view shows `list` from now on; the list outlives the view.
  void setImageList(ImageList* list);
  ImageList* imageList() const { return m_list; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Model to view.
  void showMarks(int first, int last);
  void showCurrent(int row);
  // View to model.
  void takeMarksFromView();
  void takeCurrentFromView(const QModelIndex& current);
  void clickCurrent();

  ImageList* m_list = nullptr;
  bool m_applying = false;   // the view is being set from the model: nothing goes back
  int m_userEvents = 0;      // inside a mouse press or key press: the click waits for its end
  bool m_userChanged = false;  // the view's selection or current row moved during that event
};
