// The image list: the one model of the album. Its entries are the order of the image pages,
// its rows the rows of thumbnails, and each image's comment travels inside its entry. The list
// box of the main window shows this model; no other copy of the entries exists.
//
// It keeps the list-box semantics that behaviour depends on: positions count from 0; inserted
// and removed rows shift the later rows together with their selected marks; making a row
// current (by setCurrentIndex, or by selecting it) raises clicked() at once, inside the call,
// unless the list is disabled.
//
// A position outside the list is refused without effect by every operation that takes one
// (insertItem accepts 0..count()); reading the mark of such a position gives false.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

namespace album {

class ImageList : public QAbstractListModel {
  Q_OBJECT

 public:
  static const QString kSeparator;  // 50 hyphen-minus characters
  static const QString kDummy;      // "dummy---dummy"
  static const QString kSpacer;     // "spacer.gif"

  enum Roles { SelectedRole = Qt::UserRole + 1 };

  explicit ImageList(QObject* parent = nullptr);

  int count() const { return int(m_entries.size()); }
  bool isEmpty() const { return m_entries.isEmpty(); }
  const QString& entry(int i) const { return m_entries.at(i); }
  const QStringList& entries() const { return m_entries; }
  // Changes the text only; the row keeps its mark and stays (or not) the current row.
  void setEntry(int i, const QString& text);

  void addItem(const QString& text);                   // appends
  void insertItem(int position, const QString& text);  // before position; count() appends
  void removeItem(int position);
  void clear();
  // Replaces every entry at once (no mark set, no current row, no click): the bulk form of
  // clear() and a run of addItem(), for readers and layouts of long lists.
  void assign(QStringList entries);

  bool isSelected(int i) const { return isRow(i) && m_selected[size_t(i)] != 0; }
  // Selecting a row also makes it the current row (and raises clicked()); deselecting leaves
  // the current row where it is.
  void setSelected(int i, bool selected);
  QList<int> selectedRows() const;
  // Sets every mark at once, then makes `current` the current row without a click; for
  // layouts that rebuild the list while it is disabled.
  void assignMarks(std::vector<char> marks, int current);

  // The current entry, or -1 when there is none (an empty list, or none made current yet).
  int currentIndex() const { return m_current; }
  // Makes row i current and raises clicked() while enabled. -1 leaves no current row and
  // raises no click: there is no entry for the click handling to show.
  void setCurrentIndex(int i);

  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }

  // The page numbering, rebuilt only by GetFilelist (list_procedures.h) and only for a
  // non-empty list, so between a change and the next numbering it describes the list before:
  // the number of pages, and the row of each page's entry.
  int pageCount() const { return m_pageCount; }
  const std::vector<int>& pageIndex() const { return m_pageIndex; }

  // Everything the list holds, as one value: the texts share their storage with the list
  // until either changes, so taking one costs a copy of the marks and the numbering only.
  struct State {
    QStringList entries;
    std::vector<char> marks;
    int current = -1;
    int pageCount = 0;
    std::vector<int> pageIndex;
  };
  State state() const { return {m_entries, m_selected, m_current, m_pageCount, m_pageIndex}; }
  // Puts a state back as it was taken: the views show the whole list anew; no click is raised,
  // and the list stays enabled or not as it is.
  void restore(State state);

  // QAbstractListModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Every row may be dragged (to move it in the list); none is edited in place. A separator
  // line may be selected like any row: the editing commands take its mark off first.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The Click event of the list: a row was made current while the list is enabled.
  void clicked();
  // The current row changed (also while disabled), for views that show it.
  void currentRowChanged(int row);
  // Marks of rows first..last changed (also while disabled).
  void marksChanged(int first, int last);

 private:
  bool isRow(int i) const { return i >= 0 && i < count(); }
  void makeCurrent(int i);

  friend void GetFilelist(ImageList& list);

  QStringList m_entries;
  std::vector<char> m_selected;
  int m_pageCount = 0;
  std::vector<int> m_pageIndex;
  int m_current = -1;
  bool m_enabled = true;
};

}  // namespace album
