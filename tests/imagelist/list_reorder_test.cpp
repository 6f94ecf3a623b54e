/*
 * Checks moving the selected entries to a gap in the list. Each case builds a list from the
 * notation, calls moveSelectedTo once, then compares the new layout, current row and returned
 * outcome. A second test covers calls with nothing to move, which must leave the entries alone and
 * return a default outcome.
 */
#include "imagelist/list_reorder.h"

#include <gtest/gtest.h>

#include "imagelist/list_notation.h"

using namespace album;

using list_notation::fill;
using list_notation::show;

namespace {

// The two refresh values differ, so expecting ReloadShownPage below also shows which of them the
// move hands back.
const ListOptions kOptions{2, PreviewRefresh::ShowCurrentPage, PreviewRefresh::ReloadShownPage,
                           LandscapeTest::ByName};

struct ReorderCase {
  const char* name;
  int T;
  const char* before;
  int current;
  // A gap in the list as it stood before the move, separator lines counted. In "*a b *c | d e", 5
  // lies between d and e; the block lands there, giving b d a c e, then rows of 3.
  int position;
  const char* after;
  int currentAfter;
  // Counted from 1 over pictures only, unlike currentAfter, which is a row from 0 that counts
  // separator lines. With the current entry on a dummy, the last page is expected.
  const char* page;
};

}  // namespace

TEST(ListReorder, TableOfDrops) {
  const ReorderCase cases[] = {
      {"one entry up to the top", 2, "a b | *c d", 3, 0, "*c a | b d", 0, "1"},
      {"one entry down to the end", 2, "*a b | c d", 0, 5, "b c | d *a", 4, "4"},
      {"a gap inside the block leaves the order", 2, "a *b | *c d", 3, 3, "a *b | *c d", 3, "3"},
      {"a block keeps its order and its marks", 3, "*a b *c | d e", 2, 5, "b d *a | *c e", 4,
       "4"},
      {"the rows are laid out again after a drop into a full row", 3, "a b c | d *e", 5, 1,
       "a *e b | c d", 1, "2"},
      {"a separator line selected is left out and stays", 2, "a *b *| c d", 1, 5, "a c | d *b",
       4, "4"},
      {"the current entry outside the block stays on its entry", 2, "a b | c *d", 0, 1,
       "a *d | b c", 0, "1"},
      {"no current entry: the first moved one becomes current", 2, "a b | *c *d", -1, 0,
       "*c *d | a b", 0, "1"},
      {"a gap past the end is the end", 2, "*a b", 0, 99, "b *a", 1, "2"},
      {"dummies and spacers move like any entry", 2, "a *D | S b", 1, 5, "a S | b *D", 4, "2"},
  };
  for (const ReorderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before), c.current);
    int clicks = 0;
    QObject::connect(&list, &ImageList::clicked, [&] { ++clicks; });
    ListOptions options = kOptions;
    options.rowWidth = c.T;
    const CommandOutcome out = moveSelectedTo(list, c.position, options);
    EXPECT_EQ(show(list).toStdString(), c.after);
    EXPECT_EQ(list.currentIndex(), c.currentAfter);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(list.isEnabled());
    // Ends the whole test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(out.pageCursor.has_value());
    EXPECT_EQ(out.pageCursor->page.toStdString(), c.page);
    EXPECT_EQ(out.refresh, PreviewRefresh::ReloadShownPage);
    EXPECT_TRUE(out.focusList);
    // Renumbered: every page's entry is a picture, in list order.
    for (int p = 0; p < list.pageCount(); ++p)
      EXPECT_FALSE(isSpecialEntry(list.entry(list.pageIndex()[size_t(p)])));
  }
}

TEST(ListReorder, NothingSelectedDoesNothing) {
  // A selected separator line alone counts as nothing selected. Laying out "a |" again would drop
  // its trailing line, so unchanged entries also show that no relaying took place.
  for (const char* before : {"", "a b | c", "a *|"}) {
    SCOPED_TRACE(before);
    ImageList list;
    fill(list, QString::fromUtf8(before), 0);
    const QStringList entries = list.entries();
    EXPECT_EQ(moveSelectedTo(list, 0, kOptions), CommandOutcome{});
    EXPECT_EQ(list.entries(), entries);
  }
}
