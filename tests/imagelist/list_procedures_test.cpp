// The list procedures: entry parts, the row form, page numbering, and the insertion and
// removal of dummy and spacer entries. Lists are written in the notation of list_notation.h
// ("|" separator line, "D" dummy entry, "S" spacer entry, "*" selected).
#include "imagelist/list_procedures.h"

#include <gtest/gtest.h>

#include "imagelist/list_notation.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

using list_notation::fill;
using list_notation::numberAsPages;
using list_notation::show;

// Makes `row` current the way a user's earlier click left it, without a click now.
void setCurrentQuietly(ImageList& list, int row) {
  list.setEnabled(false);
  list.setCurrentIndex(row);
  list.setEnabled(true);
}

struct ClickCounter {
  explicit ClickCounter(ImageList& list) {
    QObject::connect(&list, &ImageList::clicked, [this] { ++clicks; });
  }
  int clicks = 0;
};

TEST(EntryParts, FileAndCommentSplitAtTheFirstSlash) {
  struct {
    QString entry;
    QString file;
    QString comment;
  } const cases[] = {
      {u"a.jpg/x/y"_qs, u"a.jpg"_qs, u"x/y"_qs},
      {u"IMG_0012.jpg"_qs, u"IMG_0012.jpg"_qs, u""_qs},
      {u"a.jpg/"_qs, u"a.jpg"_qs, u""_qs},
      {u"/x"_qs, u""_qs, u"x"_qs},
      {u""_qs, u""_qs, u""_qs},
      {u"IMG_0012.jpg/夕焼けの海"_qs, u"IMG_0012.jpg"_qs, u"夕焼けの海"_qs},
      {u"海.jpg/一行目\n二行目"_qs, u"海.jpg"_qs, u"一行目\n二行目"_qs},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFN(c.entry), c.file) << c.entry.toStdString();
    EXPECT_EQ(GetComment(c.entry), c.comment) << c.entry.toStdString();
  }
}

// The list procedures test the whole text; the page writers test the file part. The two
// differ only for hand-made entries.
TEST(EntryParts, KindsByWholeTextAndByFilePart) {
  struct {
    QString entry;
    bool special;
    bool specialFilePart;
  } const cases[] = {
      {QString(50, u'-'), true, true},      {u"dummy---dummy"_qs, true, true},
      {u"spacer.gif"_qs, true, true},       {u"spacer.gif/x"_qs, false, true},
      {u"dummy---dummy/x"_qs, false, true}, {QString(49, u'-'), false, false},
      {QString(51, u'-'), false, false},    {u"Spacer.gif"_qs, false, false},
      {u"dummy---dummy "_qs, false, false}, {u"a.jpg"_qs, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSpecialEntry(c.entry), c.special) << c.entry.toStdString();
    EXPECT_EQ(isSpecialEntry(GetFN(c.entry)), c.specialFilePart) << c.entry.toStdString();
  }
}

// Appending by the row-form rule from an empty list gives the row form: rows of T, one
// separator line between rows, none at the end.
TEST(RowForm, AppendingByTheRuleGivesTheRowForm) {
  struct {
    int T;
    const char* entries;
    const char* layout;
  } const cases[] = {
      {2, "a b c", "a b | c"},
      {2, "a b c d e", "a b | c d | e"},
      {1, "a b c", "a | b | c"},
      {3, "a D S b", "a D S | b"},
      {3, "a b c", "a b c"},
      {0, "a b c", "a b | c"},  // a row width below 1 is taken as 2, never as 0
      {-1, "a b c", "a b | c"},
  };
  for (const auto& c : cases) {
    ImageList list;
    for (const QString& e : QString(c.entries).split(u' '))
      appendInRowForm(list, list_notation::entryOf(e), c.T);
    EXPECT_EQ(show(list), c.layout) << "T=" << c.T << " " << c.entries;
  }
}

TEST(RowForm, EveryLengthAndWidthKeepsTheShape) {
  for (int T = 1; T <= 5; ++T) {
    ImageList list;
    for (int n = 1; n <= 17; ++n) {
      appendInRowForm(list, QString::number(n), T);
      ASSERT_EQ(list.count(), n + (n - 1) / T) << "T=" << T << " n=" << n;
      for (int i = 0; i < list.count(); ++i)
        ASSERT_EQ(list.entry(i) == ImageList::kSeparator, i % (T + 1) == T)
            << "T=" << T << " n=" << n << " i=" << i;
    }
  }
}

struct ReFormCase {
  const char* name;
  int T;
  const char* before;
  const char* after;
  int current;
};

void PrintTo(const ReFormCase& c, std::ostream* os) { *os << c.name; }

class ReFormLayouts : public testing::TestWithParam<ReFormCase> {};

// Old separator lines go wherever they stood; marks stay on their entries, never on a
// separator line; the current entry is the last one selected. No click, no renumbering.
TEST_P(ReFormLayouts, RelaysTheListInRowsOfT) {
  const ReFormCase& c = GetParam();
  ImageList list;
  numberAsPages(list, 42);
  fill(list, c.before);
  setCurrentQuietly(list, 0);
  ClickCounter clicks(list);
  ReForm(list, c.T);
  EXPECT_EQ(show(list), c.after);
  EXPECT_EQ(list.currentIndex(), c.current);
  EXPECT_EQ(clicks.clicks, 0);
  EXPECT_TRUE(list.isEnabled());
  EXPECT_EQ(list.pageCount(), 42);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReFormLayouts,
    testing::Values(ReFormCase{"width_1_to_3", 3, "a | b | c | d", "a b c | d", -1},
                    ReFormCase{"width_3_to_1", 1, "a b c | d", "a | b | c | d", -1},
                    ReFormCase{"short_row_in_the_middle", 2, "a b | c | d e", "a b | c d | e", -1},
                    ReFormCase{"hand_made_separators", 2, "| | a | b c | | d |", "a b | c d", -1},
                    ReFormCase{"only_separators", 2, "| |", "", -1},
                    ReFormCase{"empty", 2, "", "", -1},
                    ReFormCase{"dummies_and_spacers_carried", 3, "a D | S b D D", "a D S | b D D",
                               -1},
                    ReFormCase{"selected_separator_loses_mark", 2, "a *b *| c", "a *b | c", 1},
                    ReFormCase{"current_is_last_selected", 1, "*a b *c", "*a | b | *c", 4},
                    ReFormCase{"mark_moves_with_entry", 3, "a | *b | c", "a *b c", 1},
                    ReFormCase{"width_0_taken_as_2", 0, "a b c", "a b | c", -1}),
    [](const testing::TestParamInfo<ReFormCase>& row) { return std::string(row.param.name); });

TEST(ReForm, EnablesTheListEvenWhenItWasDisabled) {
  ImageList list;
  fill(list, "a b c");
  list.setEnabled(false);
  ReForm(list, 2);
  EXPECT_TRUE(list.isEnabled());
}

// No caller passes a start position; given one, the entries before it stay as they stand.
TEST(ReForm, StartPositionKeepsTheEntriesBeforeIt) {
  struct {
    int index;
    const char* after;
    int current;
  } const cases[] = {
      {0, "*a b | c d", 0},   {2, "*a b | c d", 0},
      {3, "*a b | c d", 0},    // the kept separator line counts for the rule after it
      {9, "*a b | c | d", 0},  // past the end: nothing relaid
      {-4, "*a b | c d", 0},   // before the start: the whole list
  };
  for (const auto& c : cases) {
    ImageList list;
    fill(list, "*a b | c | d");
    ReForm(list, 2, c.index);
    EXPECT_EQ(show(list), c.after) << "index " << c.index;
    EXPECT_EQ(list.currentIndex(), c.current) << "index " << c.index;
  }
}

struct DummyControlCase {
  const char* name;
  int T;
  const char* before;
  const char* after;
  int pageCount;
};

void PrintTo(const DummyControlCase& c, std::ostream* os) { *os << c.name; }

class DummyControlCompletion : public testing::TestWithParam<DummyControlCase> {};

TEST_P(DummyControlCompletion, CompletesTheLastRowAndRenumbers) {
  const DummyControlCase& c = GetParam();
  ImageList list;
  numberAsPages(list, 99);
  fill(list, c.before);
  DummyControl(list, c.T);
  EXPECT_EQ(show(list), c.after);
  EXPECT_EQ(list.pageCount(), c.pageCount);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DummyControlCompletion,
    testing::Values(
        DummyControlCase{"fills_last_row", 2, "a b | c", "a b | c D", 3},
        DummyControlCase{"drops_row_of_dummies", 2, "a b | D D", "a b", 2},
        DummyControlCase{"only_dummies_become_one_row", 3, "D | D", "D D D", 0},
        DummyControlCase{"only_separators_become_one_row", 2, "| |", "D D", 0},
        DummyControlCase{"empty_left_alone", 2, "", "", 99},
        DummyControlCase{"inner_dummies_stay", 2, "a D | b", "a D | b D", 2},
        DummyControlCase{"trailing_dummies_refilled", 3, "a b c | d D D", "a b c | d D D", 4},
        DummyControlCase{"two_dummy_rows_dropped", 2, "a b | c D | D D", "a b | c D", 3},
        DummyControlCase{"spacer_counts_as_filled", 3, "a S", "a S D", 1},
        DummyControlCase{"complete_stays", 3, "a b c", "a b c", 3},
        DummyControlCase{"width_1", 1, "a | D", "a", 1},
        DummyControlCase{"width_0_taken_as_2", 0, "a", "a D", 1}),
    [](const testing::TestParamInfo<DummyControlCase>& row) {
      return std::string(row.param.name);
    });

// A tail of dummies that is already right keeps its rows (a list of 100,000 entries would be
// laid out anew for each row taken away and put back), but ends as the taking away leaves it.
TEST(DummyControl, ATailAlreadyRightKeepsItsRowsAndEndsAsIfPutBack) {
  struct {
    const char* before;
    int T;
    int current;
    const char* after;
    int currentAfter;
  } const cases[] = {
      {"a b c | d D D", 3, 5, "a b c | d D D", 4},      // current on a dummy moves before them
      {"a b c | d D D", 3, 6, "a b c | d D D", 4},
      {"a b c | d D D", 3, 2, "a b c | d D D", 2},      // elsewhere it stays
      {"a b c | d *D *D", 3, 0, "a b c | d D D", 0},    // their marks go
      {"a *b c | d D D", 3, 1, "a *b c | d D D", 1},    // other marks stay
      {"D D D", 3, 1, "D D D", -1},                      // nothing left before them
  };
  for (const auto& c : cases) {
    ImageList list;
    fill(list, c.before);
    list.setCurrentIndex(c.current);
    int clicks = 0, rowChanges = 0;
    QObject::connect(&list, &ImageList::clicked, [&] { ++clicks; });
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&] { ++rowChanges; });
    QObject::connect(&list, &QAbstractItemModel::rowsRemoved, [&] { ++rowChanges; });
    DummyControl(list, c.T);
    EXPECT_EQ(show(list), c.after) << c.before << " current " << c.current;
    EXPECT_EQ(list.currentIndex(), c.currentAfter) << c.before << " current " << c.current;
    EXPECT_EQ(rowChanges, 0) << c.before;
    EXPECT_EQ(clicks, 0) << c.before;
    EXPECT_TRUE(list.isEnabled());
  }
}

TEST(PageNumbering, GetFilelistNumbersImageEntriesInListOrder) {
  ImageList list;
  fill(list, "a D | S b");
  GetFilelist(list);
  EXPECT_EQ(list.pageCount(), 2);
  ASSERT_EQ(list.pageIndex().size(), 5u);
  EXPECT_EQ(list.pageIndex()[0], 0);
  EXPECT_EQ(list.pageIndex()[1], 4);

  fill(list, "spacer.gif/x S");  // a hand-made entry with a comment is a page
  GetFilelist(list);
  EXPECT_EQ(list.pageCount(), 1);
  EXPECT_EQ(list.pageIndex()[0], 0);

  list.clear();  // an empty list keeps the numbering of the list before
  GetFilelist(list);
  EXPECT_EQ(list.pageCount(), 1);
  EXPECT_EQ(list.pageIndex().size(), 2u);
}

TEST(PageNumbering, SearchFNGivesThePageAtAPosition) {
  struct {
    const char* list;
    int position;
    int page;
  } const cases[] = {
      {"a D | S b", 0, 0},  {"a D | S b", 4, 1},
      {"a D | S b", 1, 1},  // the dummy entry: the last page
      {"a D | S b", 2, 1},  // the separator line: the last page
      {"a D | S b", 7, 1},  // outside the list: the last page
      {"a D | S b", -1, 1}, {"a b | c", 3, 2},
      {"a", 0, 0},          {"D D | S", 0, 0},  // no pages at all: 0, and the search ends
      {"D D | S", 3, 0},
  };
  for (const auto& c : cases) {
    ImageList list;
    fill(list, c.list);
    GetFilelist(list);
    EXPECT_EQ(SearchFN(list, c.position), c.page) << c.list << " @" << c.position;
  }
}

TEST(PageNumbering, SearchFNUsesTheNumberingOfTheLastGetFilelist) {
  ImageList list;
  fill(list, "a b | c");
  GetFilelist(list);
  list.insertItem(0, "x");          // not renumbered yet
  EXPECT_EQ(SearchFN(list, 1), 1);  // b's old position, though a stands there now
  EXPECT_EQ(SearchFN(list, 0), 0);

  ImageList never;
  EXPECT_EQ(SearchFN(never, 0), 0);  // never numbered
}

TEST(DummyAndSpacerInsert, InsertBeforeAPositionMovingTheMarks) {
  struct {
    bool spacer;
    int number;
    const char* after;
  } const cases[] = {
      {false, 0, "D a *b | c"}, {false, 2, "a *b D | c"},
      {false, 4, "a *b | c D"},  // the list length appends
      {true, 1, "a S *b | c"},  {true, 4, "a *b | c S"},
      {false, 5, "a *b | c"},  // beyond the end: refused
      {true, -1, "a *b | c"},
  };
  for (const auto& c : cases) {
    ImageList list;
    numberAsPages(list, 7);
    fill(list, "a *b | c", 1);
    ClickCounter clicks(list);
    if (c.spacer)
      SpacerInsert(list, c.number);
    else
      DummyInsert(list, c.number);
    EXPECT_EQ(show(list), c.after) << (c.spacer ? "spacer @" : "dummy @") << c.number;
    EXPECT_EQ(list.pageCount(), 7);
    EXPECT_EQ(clicks.clicks, 0);
  }
}

TEST(DummyClear, RemovesEveryDummyEntryAndNothingElse) {
  struct {
    const char* before;
    const char* after;
  } const cases[] = {
      {"a D | D b", "a | b"},
      {"D D | D", "|"},
      {"*a D *b S", "*a *b S"},
      {"", ""},
      {"dummy---dummy/x a", "dummy---dummy/x a"},
  };
  for (const auto& c : cases) {
    ImageList list;
    fill(list, c.before);
    DummyClear(list);
    EXPECT_EQ(show(list), c.after) << c.before;
  }
  // The caller lays the list out again.
  ImageList list;
  fill(list, "a D | D b");
  DummyClear(list);
  ReForm(list, 2);
  EXPECT_EQ(show(list), "a b");
}

TEST(Deselection, LineUnselectedAndUnSelect) {
  struct {
    bool all;
    const char* before;
    const char* after;
  } const cases[] = {
      {false, "*a *| *b | c", "*a | *b | c"}, {false, "*| *|", "| |"}, {false, "*D *S", "*D *S"},
      {true, "*a *| *b | *c", "a | b | c"},   {true, "", ""},
  };
  for (const auto& c : cases) {
    ImageList list;
    fill(list, c.before);
    setCurrentQuietly(list, 2);
    const int current = list.currentIndex();
    ClickCounter clicks(list);
    if (c.all)
      UnSelect(list);
    else
      LineUnselected(list);
    EXPECT_EQ(show(list), c.after) << c.before;
    EXPECT_EQ(list.currentIndex(), current);
    EXPECT_EQ(clicks.clicks, 0);
  }
}

}  // namespace
