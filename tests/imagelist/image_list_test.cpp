// The image list model: list-box semantics the album's behaviour depends on.
#include "imagelist/image_list.h"

#include <gtest/gtest.h>

#include "imagelist/list_notation.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

using list_notation::fill;
using list_notation::show;

// Counts clicks, and records the current row each click saw when it arrived.
struct ClickRecorder {
  explicit ClickRecorder(ImageList& list) {
    QObject::connect(&list, &ImageList::clicked, [this, &list] { seen << list.currentIndex(); });
  }
  QList<int> seen;
};

struct EditCase {
  const char* name;
  const char* before;
  int current;
  std::function<void(ImageList&)> edit;
  const char* after;
  int currentAfter;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class ImageListEdits : public testing::TestWithParam<EditCase> {};

// Inserted and removed rows shift the later rows together with their marks; the current row
// stays on its entry. None of this is a click.
TEST_P(ImageListEdits, MarksAndCurrentRowTravelWithTheirEntries) {
  const EditCase& c = GetParam();
  ImageList list;
  fill(list, c.before, c.current);
  ClickRecorder clicks(list);
  c.edit(list);
  EXPECT_EQ(show(list), c.after);
  EXPECT_EQ(list.currentIndex(), c.currentAfter);
  EXPECT_TRUE(clicks.seen.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ImageListEdits,
    testing::Values(
        EditCase{"insert_first", "a *b c *d", 1, [](ImageList& l) { l.insertItem(0, "x"); },
                 "x a *b c *d", 2},
        EditCase{"insert_middle", "a *b c *d", 3, [](ImageList& l) { l.insertItem(2, "x"); },
                 "a *b x c *d", 4},
        EditCase{"insert_after_current", "*a b", 0, [](ImageList& l) { l.insertItem(1, "x"); },
                 "*a x b", 0},
        EditCase{"insert_at_count_appends", "*a b", 0, [](ImageList& l) { l.insertItem(2, "x"); },
                 "*a b x", 0},
        EditCase{"add_appends", "a", -1, [](ImageList& l) { l.addItem("x"); }, "a x", -1},
        EditCase{"remove_before_marks", "a *b c *d", 3, [](ImageList& l) { l.removeItem(0); },
                 "*b c *d", 2},
        EditCase{"remove_selected", "a *b c *d", 0, [](ImageList& l) { l.removeItem(1); }, "a c *d",
                 0},
        EditCase{"remove_current_next_takes_over", "a *b c", 1,
                 [](ImageList& l) { l.removeItem(1); }, "a c", 1},
        EditCase{"remove_current_last_row", "a *b", 1, [](ImageList& l) { l.removeItem(1); }, "a",
                 0},
        EditCase{"remove_only_row", "*a", 0, [](ImageList& l) { l.removeItem(0); }, "", -1},
        EditCase{"set_entry_keeps_mark", "a *b", 1,
                 [](ImageList& l) { l.setEntry(1, "b/comment"); }, "a *b/comment", 1},
        EditCase{"out_of_range_refused", "a *b", 1,
                 [](ImageList& l) {
                   l.insertItem(-1, "x");
                   l.insertItem(3, "x");
                   l.removeItem(2);
                   l.removeItem(-1);
                   l.setEntry(2, "x");
                   l.setSelected(5, true);
                   l.setSelected(-1, true);
                   l.setCurrentIndex(7);
                 },
                 "a *b", 1},
        EditCase{"clear_empties", "a *b", 1, [](ImageList& l) { l.clear(); }, "", -1},
        EditCase{"assign_unmarked_no_current", "a *b", 1,
                 [](ImageList& l) {
                   l.assign({"x", "y"});
                 },
                 "x y", -1}),
    [](const testing::TestParamInfo<EditCase>& row) { return std::string(row.param.name); });

// Selecting a row makes it current and raises the click inside the call, unless the list is
// disabled; deselecting leaves the current row and raises nothing.
TEST(ImageList, SelectingRaisesTheClickOnlyWhileEnabled) {
  ImageList list;
  fill(list, "a b c");
  ClickRecorder clicks(list);

  list.setSelected(1, true);
  EXPECT_EQ(clicks.seen, QList<int>{1});  // the handler already sees the new current row
  EXPECT_EQ(show(list), "a *b c");

  list.setSelected(2, true);  // extended selection: b stays selected
  list.setSelected(2, false);
  EXPECT_EQ(clicks.seen, (QList<int>{1, 2}));
  EXPECT_EQ(list.currentIndex(), 2);
  EXPECT_EQ(show(list), "a *b c");

  list.setEnabled(false);
  list.setSelected(0, true);
  list.setCurrentIndex(2);
  EXPECT_EQ(clicks.seen, (QList<int>{1, 2}));
  EXPECT_EQ(list.currentIndex(), 2);
  EXPECT_EQ(show(list), "*a *b c");

  list.setEnabled(true);
  list.setSelected(1, true);  // already selected: still made current, still a click
  EXPECT_EQ(clicks.seen, (QList<int>{1, 2, 1}));
}

TEST(ImageList, SettingTheCurrentRowRaisesTheClick) {
  ImageList list;
  fill(list, "a b");
  ClickRecorder clicks(list);
  list.setCurrentIndex(1);
  list.setCurrentIndex(1);
  EXPECT_EQ(clicks.seen, (QList<int>{1, 1}));
  EXPECT_EQ(show(list), "a b");  // current, not selected

  list.setCurrentIndex(-1);  // no row: nothing for a click to show
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(clicks.seen, (QList<int>{1, 1}));
}

TEST(ImageList, ModelShowsEntriesAndMarksToViews) {
  ImageList list;
  int inserted = 0, removed = 0, marks = 0;
  QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  QObject::connect(&list, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
  QObject::connect(&list, &ImageList::marksChanged, [&](int first, int last) {
    EXPECT_LE(first, last);
    ++marks;
  });
  list.addItem("a");
  list.addItem("b");
  list.setSelected(1, true);
  list.setSelected(1, true);  // no change of mark
  list.removeItem(0);
  EXPECT_EQ(inserted, 2);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(list.rowCount(), 1);
  EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole).toString(), u"b"_qs);
  EXPECT_TRUE(list.data(list.index(0), ImageList::SelectedRole).toBool());
  EXPECT_FALSE(list.data(list.index(5), Qt::DisplayRole).isValid());
  EXPECT_FALSE(list.isSelected(5));
}

}  // namespace
