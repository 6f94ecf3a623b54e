/*
 * Drives an undo history with whole-album snapshots: a state is taken before an edit and another
 * after it, and both are handed to the history, which decides whether they make a step. Undo and
 * redo return a state and leave the album alone, so the tests must put it back themselves before
 * the next call. The tests check exact restoration, which changes make no step, how keyed edits
 * merge, and how step and byte limits drop the oldest steps. The last one measures what a kept
 * state costs once the list lets go of its texts.
 */
#include "settings/edit_history.h"

#include <gtest/gtest.h>

#include <functional>

#include "imagelist/list_commands.h"
#include "imagelist/list_notation.h"
#include "imagelist/list_procedures.h"
#include "imagelist/list_reorder.h"

using namespace album;

using list_notation::fill;

namespace {

// Everything a state holds, so that a comparison misses nothing a step should put back.
std::string describe(const AlbumState& s) {
  QStringList parts;
  ImageList list;
  // The notation is made from a live list, so the saved state goes into a scratch one first;
  // current entry, page count and page rows are read from the state itself.
  list.restore(s.list);
  parts << list_notation::show(list) << QString::number(s.list.current)
        << QString::number(s.list.pageCount);
  for (int row : s.list.pageIndex) parts << QString::number(row);
  parts << s.fields.header << s.fields.outputFolder << s.fields.freeSearch
        << s.fields.freeReplacement << s.fields.backgroundColour << s.fields.textColour
        << s.settings.TemplatePath << QString::number(s.settings.ThumbnailCount)
        << s.settings.RefreshFlag;
  return parts.join(u',').toStdString();
}

struct Album {
  ImageList list;
  FormFields fields;
  Settings settings = Settings::defaults();
  // A snapshot by value: later edits of the album must not reach a state already taken.
  AlbumState state() const { return {list.state(), fields, settings}; }
  void restore(const AlbumState& s) {
    list.restore(s.list);
    fields = s.fields;
    settings = s.settings;
  }
};

using Edit = std::function<void(Album&)>;

ListOptions options(const Album& a) { return a.settings; }

}  // namespace

// Each command of the list, and the edits of fields and settings: undone, the album is as it
// was to the last mark and page; redone, as the command left it.
TEST(EditHistory, UndoAndRedoPutBackEveryCommandExactly) {
  const struct {
    const char* name;
    Edit edit;
  } edits[] = {
      {"up", [](Album& a) { moveUp(a.list, options(a)); }},
      {"down", [](Album& a) { moveDown(a.list, options(a)); }},
      {"delete", [](Album& a) { deleteSelected(a.list, options(a)); }},
      {"clear", [](Album& a) { clearList(a.list, options(a)); }},
      {"dummy insert", [](Album& a) { insertDummies(a.list, options(a)); }},
      {"spacer insert", [](Album& a) { insertSpacers(a.list, options(a)); }},
      {"dummy clear", [](Album& a) { clearDummies(a.list, options(a)); }},
      {"drop", [](Album& a) { dropFilesOnList(a.list, {"/p/x.jpg", "/p/y.jpg"}, options(a)); }},
      {"drag", [](Album& a) { moveSelectedTo(a.list, 0, options(a)); }},
      {"comment", [](Album& a) { a.list.setEntry(4, QStringLiteral("d.jpg/夕方")); }},
      {"row width", [](Album& a) {
         // Setting and list change inside one edit, so a single undo has to bring back both the
         // old width and the old arrangement.
         a.settings.ThumbnailCount = 3;
         ReForm(a.list, a.settings.rowWidth(), 0);
       }},
      {"refresh completes the last row", [](Album& a) { DummyControl(a.list, 2); }},
      {"header", [](Album& a) { a.fields.header = QStringLiteral("new"); }},
      {"output folder", [](Album& a) { a.fields.outputFolder = QStringLiteral("/srv/html"); }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    Album a;
    fill(a.list, "a.jpg *b.jpg | D *d.jpg | e.jpg", 4);
    GetFilelist(a.list);
    a.fields.header = QStringLiteral("t");
    // Taken after GetFilelist, so the page numbering belongs to what undo must restore.
    const AlbumState before = a.state();
    EditHistory history;
    e.edit(a);
    const AlbumState after = a.state();
    // Fatal on failure, because undo() is dereferenced below and would hold no value without a
    // step.
    ASSERT_TRUE(history.record(before, after, QString::fromUtf8(e.name)));
    EXPECT_EQ(history.undoName().toStdString(), e.name);

    // undo() is given the present state, which redo() must later return exactly.
    a.restore(*history.undo(a.state()));
    EXPECT_EQ(describe(a.state()), describe(before));
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoName().toStdString(), e.name);
    a.restore(*history.redo(a.state()));
    EXPECT_EQ(describe(a.state()), describe(after));
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.canUndo());
  }
}

TEST(EditHistory, WhatChangesNoWorkMakesNoStep) {
  Album a;
  fill(a.list, "a *b | c", 1);
  const AlbumState before = a.state();
  // Marks, current entry, numbering and the window's size are where the user stands.
  a.list.setSelected(0, true);
  GetFilelist(a.list);
  a.fields.Width += 300;
  EditHistory history;
  EXPECT_FALSE(history.record(before, a.state(), "select"));
  EXPECT_FALSE(history.canUndo());
  // A refused move changes nothing either.
  fill(a.list, "*a b", 0);
  // A fresh starting point: fill has just replaced the entries, so comparing with the earlier
  // state would show a real change.
  const AlbumState unmoved = a.state();
  // The starred entry is already first and has nowhere to go.
  moveUp(a.list, options(a));
  EXPECT_FALSE(history.record(unmoved, a.state(), "up"));
}

TEST(EditHistory, TypingInOneFieldIsOneStep) {
  Album a;
  EditHistory history;
  auto type = [&](QString FormFields::*field, const QString& text, int key) {
    const AlbumState before = a.state();
    a.fields.*field = text;
    // The key ties edits together: a record with the same key as the step before it extends that
    // step.
    history.record(before, a.state(), "field", key);
  };
  type(&FormFields::header, "a", 1);
  type(&FormFields::header, "ab", 1);
  type(&FormFields::header, "abc", 1);
  EXPECT_EQ(history.undoSteps(), 1);
  type(&FormFields::freeSearch, "x", 2);  // another field: a step of its own
  EXPECT_EQ(history.undoSteps(), 2);
  // Only the search text goes back; the header typed earlier belongs to the step below.
  a.restore(*history.undo(a.state()));
  EXPECT_EQ(a.fields.freeSearch, QString());
  EXPECT_EQ(a.fields.header, QStringLiteral("abc"));
  // After an undo the same field starts a new step.
  type(&FormFields::header, "abcd", 1);
  type(&FormFields::header, "abcde", 1);
  // One step was left after the undo; "abcd" opens a second and "abcde" joins it, hence 2.
  EXPECT_EQ(history.undoSteps(), 2);
  EXPECT_FALSE(history.canRedo()) << "a new edit ends what could be redone";
  a.restore(*history.undo(a.state()));
  EXPECT_EQ(a.fields.header, QStringLiteral("abc"));
  a.restore(*history.undo(a.state()));
  // The merged step kept the state before its first letter, so one undo skips "ab" and "a" and
  // reaches the untouched header.
  EXPECT_EQ(a.fields.header, FormFields().header);
}

TEST(EditHistory, OldestStepsGoPastTheLimits) {
  const struct {
    const char* name;
    EditHistory::Limits limits;
    int kept;
  } cases[] = {
      {"steps", {3, std::int64_t(1) << 30}, 3},
      {"bytes: the newest step is always kept", {100, 1}, 1},
      {"bytes: as many as fit", {100, 2 * 1000 * std::int64_t(sizeof(QString) + 5) + 100}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditHistory history(c.limits);
    Album a;
    QStringList names;
    // The third case's byte limit is sized for this count: two states of 1000 entries at
    // sizeof(QString) + 5 bytes each, plus 100 to spare. With a 24-byte QString that is 58100
    // bytes, too little for a third.
    for (int i = 0; i < 1000; ++i) names << QStringLiteral("p%1.jpg").arg(i);
    a.list.assign(names);
    GetFilelist(a.list);
    for (int i = 0; i < 6; ++i) {
      const AlbumState before = a.state();
      a.list.setEntry(0, QStringLiteral("edit%1.jpg").arg(i));
      // No key is given, so the six edits stay separate steps although they share a name.
      history.record(before, a.state(), "comment");
    }
    EXPECT_EQ(history.undoSteps(), c.kept);
    // What is left is the newest steps, in order.
    for (int i = 5; i > 5 - c.kept; --i) {
      // With 3 kept, the entry goes from edit5 back to edit4, edit3 and edit2; the steps before
      // that are gone, so the next undo is empty.
      a.restore(*history.undo(a.state()));
      EXPECT_EQ(a.list.entry(0), i == 0 ? QStringLiteral("p0.jpg")
                                        : QStringLiteral("edit%1.jpg").arg(i - 1));
    }
    EXPECT_FALSE(history.undo(a.state()).has_value());
  }
}

TEST(EditHistory, StepKeepsTheTextsOnlyItHolds) {
  QStringList names;
  for (int i = 0; i < 100; ++i) names << QStringLiteral("picture-with-a-long-name-%1.jpg").arg(i);
  ImageList list;
  list.assign(names);
  // QString shares its text between copies; a reference left here would keep the texts shared
  // after the list is cleared.
  names.clear();
  const AlbumState kept{list.state(), {}, {}};
  const std::int64_t shared = keptBytes(kept);
  // While the list holds the texts too, the state is charged only for the string objects and one
  // byte more per entry, not for the characters.
  EXPECT_EQ(shared, 100 * std::int64_t(sizeof(QString)) + 100);
  list.clear();  // the step alone holds the texts now
  // Each name has at least 30 characters of two bytes, so 100 of them add at least 6000 bytes; the
  // strict comparison asks for more than that.
  EXPECT_GT(keptBytes(kept), shared + 100 * 2 * 30);
}
