/*
 * Checks the commands that rearrange, shorten and extend the image list, and the drops of files. A
 * typical test writes a list as a line of text with fill, runs one command, and compares the list
 * read back with show, its current row and the CommandOutcome returned to the caller. In that
 * notation * marks a selected entry, | is a separator line, D a dummy and S a spacer. The page
 * numbering stored in the list is held against a fresh GetFilelist on a copy. Clicks are recorded
 * because some commands must raise them and others must not.
 */
#include "imagelist/list_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "imagelist/list_notation.h"
#include "imagelist/list_procedures.h"

using namespace album;

using list_notation::fill;
using list_notation::show;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// The options with the refresh option on or off.
ListOptions optionsWith(int T, bool refreshOn = true) {
  // The first refresh is the one expected after deletions and insertions, the second the one after
  // a move. They differ, so a command that takes the wrong one fails its test.
  if (!refreshOn) return {T, PreviewRefresh::None, PreviewRefresh::None, LandscapeTest::ByName};
  return {T, PreviewRefresh::ShowCurrentPage, PreviewRefresh::ReloadShownPage,
          LandscapeTest::ByName};
}

// Counts the list's clicks and remembers the current entry at each.
struct ClickRecorder {
  // The connected lambda keeps the recorder's address, so the recorder must stay in place for as
  // long as the list may click.
  explicit ClickRecorder(ImageList& list) {
    QObject::connect(&list, &ImageList::clicked,
                     [this, &list] { atClick.push_back(list.currentIndex()); });
  }
  std::vector<int> atClick;
};

// The numbering a fresh GetFilelist gives for the list as it stands.
std::vector<int> freshPageIndex(const ImageList& list) {
  // Numbers a copy with the same entries, so the list under test keeps the numbering that its
  // command left.
  ImageList copy;
  copy.assign(list.entries());
  GetFilelist(copy);
  return std::vector<int>(copy.pageIndex().begin(), copy.pageIndex().begin() + copy.pageCount());
}

std::vector<int> pages(const ImageList& list) {
  return std::vector<int>(list.pageIndex().begin(), list.pageIndex().begin() + list.pageCount());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Move up and move down

struct MoveCase {
  const char* name;
  int T;
  bool up;
  // Row numbers count the separator lines too: in "a b | *c d" the selected c is row 3.
  const char* before;
  int current;
  const char* after;
  int currentAfter;
  const char* page;  // expected page box text; nullptr: the move was refused, no cursor
  const char* total;
};

// In the first case c, at row 3, changes places with b across the separator line, which stays at
// row 2. c is then row 1 and the second entry, so the page box reads 2. Separator lines and
// dummies are not counted in the total: "a *b | D c" gives "/3".
TEST(MoveCommands, TableOfMoves) {
  const MoveCase cases[] = {
      {"up: first slot of a row jumps over the separator line", 2, true, "a b | *c d", 3,
       "a *c | b d", 1, "2", "/4"},
      {"up: refused when the first entry is selected, others too", 2, true, "*a b | *c d", 3,
       "*a b | *c d", 3, nullptr, nullptr},
      {"up: a block inside a row", 3, true, "a *b *c | d", 2, "*b *c a | d", 1, "2", "/4"},
      {"up: a block across the separator line", 2, true, "a b | *c *d", 4, "a *c | *d b", 3, "3",
       "/4"},
      {"up: nothing selected makes position 0 current", 2, true, "a b | c d", 3, "a b | c d", 0,
       "1", "/4"},
      {"up: a selected separator line is deselected and never moves", 2, true, "a b *| c d", 1,
       "a b | c d", 0, "1", "/4"},
      {"up: the current entry not among the moved ones counts as 0", 2, true, "a b | *c d", 0,
       "a *c | b d", 0, "1", "/4"},
      {"up: no current entry at all", 2, true, "a *b", -1, "*b a", 0, "1", "/2"},
      {"up: pages are renumbered after a dummy moves down", 2, true, "a D | *b c", 3, "a *b | D c",
       1, "2", "/3"},
      {"down: last slot of a row jumps over the separator line", 2, false, "a *b | c d", 1,
       "a c | *b d", 3, "3", "/4"},
      {"down: refused when the last entry is selected", 2, false, "a *b | c *d", 1, "a *b | c *d",
       1, nullptr, nullptr},
      {"down: a block across the separator line", 2, false, "a *b | *c d", 3, "a d | *b *c", 4, "4",
       "/4"},
      {"down: the whole list but the last entry", 2, false, "*a *b | *c d", 0, "d *a | *b *c", 1,
       "2", "/4"},
      {"down: nothing selected", 3, false, "a b c | d", 2, "a b c | d", 0, "1", "/4"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before), c.current);
    // Without a move the command does not number the list again, so the numbering must be right
    // beforehand for the comparison at the end of the loop to hold.
    GetFilelist(list);
    ClickRecorder clicks(list);
    const ListOptions options = optionsWith(c.T);
    const CommandOutcome out = c.up ? moveUp(list, options) : moveDown(list, options);

    EXPECT_EQ(str(show(list)), c.after);
    EXPECT_EQ(list.currentIndex(), c.currentAfter);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(clicks.atClick.empty()) << "the list is disabled while it is rearranged";
    EXPECT_TRUE(out.focusList);
    EXPECT_FALSE(out.thumbView);
    EXPECT_FALSE(out.clearThumb);
    // A refused move still asks for the focus but gives no page cursor and no refresh. A move with
    // nothing selected is not refused: it makes row 0 current and gives both.
    if (c.page) {
      ASSERT_TRUE(out.pageCursor.has_value());
      EXPECT_EQ(str(out.pageCursor->page), c.page);
      EXPECT_EQ(str(out.pageCursor->total), c.total);
      EXPECT_EQ(out.refresh, PreviewRefresh::ReloadShownPage);
    } else {
      EXPECT_FALSE(out.pageCursor.has_value());
      EXPECT_EQ(out.refresh, PreviewRefresh::None);
    }
    EXPECT_EQ(pages(list), freshPageIndex(list));
  }
}

TEST(MoveCommands, RefreshIsTheOneAfterAMove) {
  for (bool on : {false, true}) {
    ImageList list;
    fill(list, "a *b", 1);
    const CommandOutcome out = moveUp(list, optionsWith(2, on));
    EXPECT_EQ(out.refresh, on ? PreviewRefresh::ReloadShownPage : PreviewRefresh::None) << on;
  }
}

TEST(MoveCommands, EmptyListDoesNothing) {
  for (bool up : {true, false}) {
    ImageList list;
    const CommandOutcome out = up ? moveUp(list, optionsWith(2)) : moveDown(list, optionsWith(2));
    EXPECT_EQ(out, CommandOutcome{});
    EXPECT_TRUE(list.isEmpty());
  }
}

// Without a move the numbering is not rebuilt: the page cursor reads the one of the list before.
TEST(MoveCommands, NothingMovedKeepsTheEarlierNumbering) {
  ImageList list;
  // Four entries cannot give seven pages, so "/7" below shows that the old numbering was read. It
  // is set before the fill, which leaves it in place.
  list_notation::numberAsPages(list, 7);
  fill(list, "a b | c d", 2);
  const CommandOutcome out = moveUp(list, optionsWith(2));
  ASSERT_TRUE(out.pageCursor.has_value());
  EXPECT_EQ(str(out.pageCursor->total), "/7");
  EXPECT_EQ(list.pageCount(), 7);
}

// Moving a block up and then down again restores the list, for blocks in every place of a
// longer list: the moves are exact mirror images whenever neither is refused.
TEST(MoveCommands, UpThenDownRestoresTheList) {
  for (int T : {1, 2, 3, 4}) {
    // Starts at 1, as a block with the first entry in it is refused on the way up. After the move
    // up the block no longer holds the last entry, so the way down is not refused either.
    for (int start = 1; start < 9; ++start) {
      for (int len = 1; start + len <= 10; ++len) {
        ImageList list;
        for (int i = 0; i < 10; ++i) appendInRowForm(list, QString(QChar(u'a' + i)), T);
        // Select entries start..start+len-1 counted without separator lines.
        int n = 0;
        // i counts rows and n counts entries. With T=2 the list begins "a b | c d", so start=2
        // selects c at row 3.
        for (int i = 0; i < list.count(); ++i) {
          if (list.entry(i) == ImageList::kSeparator) continue;
          if (n >= start && n < start + len) list.setSelected(i, true);
          ++n;
        }
        const QString before = show(list);
        moveUp(list, optionsWith(T));
        // Two refused moves would leave the list unchanged as well, so the move up must first be
        // seen to do something.
        ASSERT_NE(show(list), before);
        moveDown(list, optionsWith(T));
        EXPECT_EQ(show(list), before) << "T=" << T << " start=" << start << " len=" << len;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Delete and clear

struct DeleteCase {
  const char* name;
  const char* before;
  const char* after;
  int currentAfter;
  bool clicked;  // the select-and-deselect of the entry above raised the list's click
};

// The row above the first deleted entry becomes current, counted before the new layout. For e at
// row 6 of "a b | c d | *e" that is row 5, a separator line; the shortened list ends at row 4, so
// 4 is taken.
TEST(DeleteCommand, TableOfDeletions) {
  const DeleteCase cases[] = {
      {"the last entry: the one above becomes current", "a b | c *d", "a b | c", 3, true},
      {"the first entry: nothing above it", "*a b | c d", "b c | d", -1, false},
      {"two entries: the one above the first", "a *b | *c d", "a d", 0, true},
      {"the new layout puts a separator line above", "a b | *c d", "a b | d", 2, true},
      {"past the new end: lowered to the list length", "a b | c d | *e", "a b | c d", 4, true},
      {"a selected separator line stays", "a b *| c d", "a b | c d", -1, false},
      {"nothing selected: only the layout", "a b | c d", "a b | c d", -1, false},
      {"dummy and spacer entries go like images", "a *D | *S b", "a b", 0, true},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before), 1);
    GetFilelist(list);
    ClickRecorder clicks(list);
    const CommandOutcome out = deleteSelected(list, optionsWith(2));
    EXPECT_EQ(str(show(list)), c.after);
    EXPECT_EQ(list.currentIndex(), c.currentAfter);
    if (c.clicked) {
      // Exactly one click, raised when the current row is already the final one.
      EXPECT_EQ(clicks.atClick, std::vector<int>{c.currentAfter});
    } else {
      EXPECT_TRUE(clicks.atClick.empty());
    }
    EXPECT_EQ(pages(list), freshPageIndex(list));
    CommandOutcome expected;
    expected.clearThumb = true;
    expected.thumbView = true;
    expected.focusList = true;
    expected.refresh = PreviewRefresh::ShowCurrentPage;
    EXPECT_EQ(out, expected);
  }
}

TEST(DeleteCommand, DeletingEverythingKeepsTheEarlierNumbering) {
  ImageList list;
  fill(list, "*a *b | *c", 0);
  GetFilelist(list);
  deleteSelected(list, optionsWith(2));
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.pageCount(), 3);
}

TEST(ClearCommand, EmptiesTheListAndKeepsTheNumbering) {
  ImageList list;
  fill(list, "a *b | c", 1);
  GetFilelist(list);
  // With the refresh option off, the expected outcome holds no refresh. Clearing sets hideCursor
  // and, unlike deleting, neither thumbView nor focusList.
  const CommandOutcome out = clearList(list, optionsWith(2, false));
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.pageCount(), 3);
  CommandOutcome expected;
  expected.clearThumb = true;
  expected.hideCursor = true;
  EXPECT_EQ(out, expected);
}

// ---------------------------------------------------------------------------------------------
// Dummy insert, spacer insert, dummy clear

struct InsertCase {
  const char* name;
  int T;
  bool spacer;
  const char* before;
  const char* after;
  int currentAfter;
};

// In the first case the new layout of two entries a row brings c to row 4. The lowest selected
// entry ends up current, although the one reselected last during the insertion is the topmost.
// With no entry selected the current row becomes -1, even though the fill set it to 0.
TEST(InsertCommands, TableOfInsertions) {
  const InsertCase cases[] = {
      {"a dummy below each selected entry", 2, false, "*a b | *c d", "*a D | b *c | D d", 4},
      {"only a separator line selected: nothing inserted", 2, false, "a b *| c d", "a b | c d", -1},
      {"a spacer below the selected entry", 2, true, "a *b | c", "a *b | S c", 1},
      {"adjacent selected entries each get one", 2, false, "*a *b", "*a D | *b D", 3},
      {"nothing selected: only the layout", 3, true, "a b | c d", "a b c | d", -1},
      {"below a selected dummy entry", 2, false, "a *D | b", "a *D | D b", 1},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before), 0);
    const ListOptions options = optionsWith(c.T);
    const CommandOutcome out =
        c.spacer ? insertSpacers(list, options) : insertDummies(list, options);
    EXPECT_EQ(str(show(list)), c.after);
    EXPECT_EQ(list.currentIndex(), c.currentAfter);
    EXPECT_EQ(pages(list), freshPageIndex(list));
    CommandOutcome expected;
    expected.focusList = true;
    expected.refresh = PreviewRefresh::ShowCurrentPage;
    EXPECT_EQ(out, expected);
  }
}

// Each selected entry is selected again after its insertion, which (the list being enabled)
// makes it current and raises the list's click, from the bottom up.
TEST(InsertCommands, ReselectingRaisesTheClickForEachSelectedEntry) {
  ImageList list;
  fill(list, "*a b | *c d", 0);
  QStringList entryAtClick, listAtClick;
  // Stores the list as it stands at each click. At the last one the upper row holds three entries,
  // "*a D b", which the layout for T=2 splits afterwards.
  QObject::connect(&list, &ImageList::clicked, [&] {
    entryAtClick << list.entry(list.currentIndex());
    listAtClick << show(list);
  });
  insertDummies(list, optionsWith(2));
  // Going upwards keeps the row numbers of the selected entries still to come valid, since an
  // insertion shifts just the rows below it.
  EXPECT_EQ(entryAtClick, (QStringList{"c", "a"}));
  // The last click decides what the window shows: it sees every filler in place, before the
  // list is laid out again.
  EXPECT_EQ(listAtClick.last(), QStringLiteral("*a D b | *c D d"));
}

// Spacers stay and marks remain on their entries. With the dummies gone from "D a | D *b | D" the
// two entries left fit one row, so the separator lines go as well and "a *b" remains.
TEST(DummyClearCommand, RemovesEveryDummyAndLaysOut) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"a D | b c", "a b | c"},
      {"D a | D *b | D", "a *b"},
      {"D D", ""},
      {"a S | b", "a S | b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    const CommandOutcome out = clearDummies(list, optionsWith(2));
    EXPECT_EQ(str(show(list)), c.after);
    CommandOutcome expected;
    expected.thumbView = true;
    expected.refresh = PreviewRefresh::ShowCurrentPage;
    EXPECT_EQ(out, expected);
  }
}

// ---------------------------------------------------------------------------------------------
// Drops

TEST(DropOnList, AppendsNamesByTheRowFormRule) {
  // A path gives its last component, after "/" or "\", and goes to the end of the list, in a new
  // row once the last one holds T entries. With T=2, "a b" is full and x.jpg opens the second row;
  // a dummy fills a place like any entry.
  const struct {
    const char* name;
    int T;
    const char* before;
    QStringList paths;
    const char* after;
  } cases[] = {
      {"two files close the row",
       2,
       "a b",
       {"/photos/x.jpg", "/photos/y.JPG"},
       "a b | x.jpg y.JPG"},
      {"a duplicate is appended again", 2, "a b | x.jpg", {"/p/x.jpg"}, "a b | x.jpg x.jpg"},
      {"after a dummy entry, in a new row", 2, "a b | c D", {"/p/x.jpg"}, "a b | c D | x.jpg"},
      {"a folder by its name", 3, "", {"/album/pics/"}, "pics"},
      {"a Windows path by its last component", 2, "", {"C:\\photos\\x.jpg"}, "x.jpg"},
      {"any extension, or none", 1, "a", {"/p/notes.txt", "/p/README"}, "a | notes.txt | README"},
      {"no file list", 2, "a *b", {}, "a *b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    const CommandOutcome out = dropFilesOnList(list, c.paths, optionsWith(c.T));
    EXPECT_EQ(str(show(list)), c.after);
    // The refresh option is on here, yet a drop on the list asks for no refresh.
    EXPECT_EQ(out, CommandOutcome{});
    if (!list.isEmpty()) {
      EXPECT_EQ(pages(list), freshPageIndex(list));
    }
  }
}

TEST(DropOnOutputFolder, SetsTheFolderOrTheMessage) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString folder = tmp.path() + QStringLiteral("/html");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = tmp.path() + QStringLiteral("/a.jpg");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A trailing separator is cut from the dropped folder except for the root, where cutting it
  // would leave an empty text.
  const struct {
    const char* name;
    QStringList paths;
    // Holds either the folder or, in its place, the message kNoSuchFolder; nullopt means there is
    // nothing to set. A refresh is expected just where a folder was set.
    std::optional<QString> text;
    bool refreshed;
  } cases[] = {
      {"a folder", {folder}, folder, true},
      {"one trailing separator removed", {folder + u'/'}, folder, true},
      {"the root stays the root", {"/"}, QStringLiteral("/"), true},
      {"a file", {file}, kNoSuchFolder, false},
      {"a path that does not exist", {tmp.path() + "/none"}, kNoSuchFolder, false},
      {"only the first path counts", {file, folder}, kNoSuchFolder, false},
      {"further paths are ignored", {folder, file}, folder, true},
      {"no path at all", {}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OutputFolderDrop drop = dropOnOutputFolder(c.paths, optionsWith(2));
    EXPECT_EQ(drop.text, c.text);
    EXPECT_EQ(drop.outcome.refresh,
              c.refreshed ? PreviewRefresh::ShowCurrentPage : PreviewRefresh::None);
    EXPECT_FALSE(drop.outcome.thumbView);
    EXPECT_FALSE(drop.outcome.focusList);
  }
}
