// Every list the program can make reads back whole: names from the import (carried names, see
// entry_names.h), comments as the comment dialog gives them, every kind of entry, with texts
// that look like the file's own lines, in hostile tables and in random lists from fixed seeds.
#include <gtest/gtest.h>

#include "imagelist/entry_names.h"
#include "imagelist/list_procedures.h"
#include "settings/settings_file.h"
#include "settings_fixture.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/random_pieces.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

using namespace settings_fixture;

// Saves written, reads it into a store that differs in every value, and compares every value.
void expectRoundTrip(Store& written) {
  ReForm(written.list, written.settings.rowWidth());
  GetFilelist(written.list);
  UnSelect(written.list);
  TempFolder t;
  FakePrompt prompt;
  const SaveResult saved =
      SaveFile(t.file("p.frn"), written.settings, written.fields, written.list, prompt);
  ASSERT_EQ(saved.outcome, SaveResult::Written);
  EXPECT_EQ(saved.carriedEntries, QStringList{});
  Store read;
  fillBefore(read);
  read.read(t.file("p.frn"));
  EXPECT_EQ(read.list.entries(), written.list.entries());
  QStringList expected = describe(written);
  if (written.list.isEmpty()) expected.last() = u"PageCount=77"_qs;  // not renumbered
  EXPECT_EQ(describe(read), expected);
}

// Names that look like the file's own lines, or hold what ends a line.
const char* const kHostileNames[] = {
    "--filelistend", "--filelist",     "FilePath=x.jpg", "Refresh=0",  "HVCheck=size",
    "freeB=a.jpg",   "cr\rname.jpg",   "lf\nname.jpg",   "crlf\r\n.jpg", "vt\x0Bname.jpg",
    "\r\n",          "--filelistend\r", "dummy---dummy", "spacer.gif",  "a=b=c.jpg",
};

TEST(SaveThenRead, HostileNamesComeInUnderNamesThatReadBack) {
  Store written;
  fillBefore(written);
  written.settings.ThumbnailCount = 3;
  written.settings.HVCheck = LandscapeTest::BySize;
  written.settings.RefreshFlag = u"0"_qs;
  QStringList entries;
  for (const char* raw : kHostileNames) {
    const QString name = carriedName(QString::fromUtf8(raw));
    entries << name << name + u"/一行目\n--filelistend\nRefresh=1"_qs;
  }
  entries << carriedName(ImageList::kSeparator);
  written.list.assign(entries);
  expectRoundTrip(written);
}

// Random stores from pieces that the format splits on, keys and list lines among them; the
// names go through carriedName as the import sends them, the comments hold LF breaks only.
TEST(SaveThenRead, RandomListsReadBackWhole) {
  const QStringView namePieces[] = {
      u"a", u"IMG_0001", u".jpg", u"=", u"-", u"--filelistend", u"--filelist", u"FilePath=",
      u"Refresh=", u"HVCheck=", u"\r", u"\n", u"\x0B", u"\r\n", u" ", u"港", u"😀", u"ü", u"〜",
      u"\uFEFF", u"\t", u"#%"};
  const QStringView commentPieces[] = {u"海", u"\n", u"=", u"/", u"--filelistend", u"Refresh=0",
                                           u" ", u"😀", u"\t", u"-"};
  const QStringView valuePieces[] = {u"x", u"=", u"\n", u"--filelistend", u"HVCheck=", u"旅",
                                         u"😀", u" ", u"/"};
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    RandomPieces random(seed);
    Store written;
    fillBefore(written);
    const auto value = [&] { return random.text(valuePieces, 0, 4); };
    written.fields.freeSearch = value();
    written.fields.freeReplacement = value();
    written.fields.header = value();
    written.fields.outputFolder = value();
    written.settings.PartsLocation = value();
    written.settings.ReturnURL = value();
    written.settings.ThumbnailCount = random.between(1, 9);
    written.settings.HVCheck = random.between(0, 1) ? LandscapeTest::BySize : LandscapeTest::ByName;
    written.settings.RefreshFlag = random.between(0, 1) ? u"0"_qs : u"1"_qs;
    QStringList entries;
    for (int n = random.between(0, 30); n > 0; --n) {
      switch (random.between(0, 5)) {
        case 0: entries << ImageList::kDummy; break;
        case 1: entries << ImageList::kSpacer; break;
        default: {
          QString name = carriedName(random.text(namePieces, 1, 5));
          if (random.between(0, 1)) name += u'/' + random.text(commentPieces, 0, 5);
          entries << name;
        }
      }
    }
    written.list.assign(entries);
    expectRoundTrip(written);
    if (HasFailure()) break;
  }
}

// The writer's own guard: entries made by hand that would read back as something else are
// written so that they do not, and said; the rest of the file stays where it belongs.
TEST(SaveFile, EntryThatWouldReadBackOtherwiseIsWrittenCarried) {
  const struct {
    const char* entry;
    const char* written;
  } cases[] = {
      {"--filelistend", "_--filelistend"},
      {"a\rb.jpg", "a_b.jpg"},
      {"a\x0B" "b.jpg/x", "a_b.jpg/x"},
      {"a\nb.jpg/one\ntwo", "a_b.jpg/one\ntwo"},
      {"--filelistend/kept as it is", "--filelistend/kept as it is"},
      {"FilePath=x.jpg", "FilePath=x.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    TempFolder t;
    Store written;
    written.settings.HVCheck = LandscapeTest::BySize;
    written.settings.RefreshFlag = u"0"_qs;
    written.list.assign({u"first.jpg"_qs, QString::fromUtf8(c.entry), u"last.jpg"_qs});
    FakePrompt prompt;
    const SaveResult saved =
        SaveFile(t.file("p.frn"), written.settings, written.fields, written.list, prompt);
    const bool carried = qstrcmp(c.entry, c.written) != 0;
    EXPECT_EQ(saved.carriedEntries.size(), carried ? 1 : 0);
    Store read;
    read.read(t.file("p.frn"));
    QStringList entries = read.list.entries();
    entries.removeAll(ImageList::kSeparator);
    EXPECT_EQ(entries, (QStringList{u"first.jpg"_qs, QString::fromUtf8(c.written), u"last.jpg"_qs}));
    EXPECT_EQ(read.settings.HVCheck, LandscapeTest::BySize);
    EXPECT_EQ(read.settings.RefreshFlag, u"0"_qs);
  }
}

}  // namespace
