// Reading settings and project files: by position, each failing line skipped, stopping at the
// end of the file wherever it stands, the list relaid and renumbered.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "settings/settings_file.h"
#include "settings_fixture.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

using namespace settings_fixture;

TEST(ReadFile, ReadsEveryValueAndRelaysTheList) {
  TempFolder t;
  Store s;
  fillBefore(s);
  const ReadResult r = s.read(t.write("frn.ini", fileBytes(sampleLines())));
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(describe(s), sampleStore());
  EXPECT_EQ(s.list.currentIndex(), -1);
  EXPECT_TRUE(s.list.selectedRows().isEmpty());
  EXPECT_TRUE(s.list.isEnabled());
}

TEST(ReadFile, LineFeedOnlyFileReadsTheSame) {
  TempFolder t;
  Store s;
  fillBefore(s);
  s.read(t.write("a.frn", fileBytes(sampleLines(), "\n")));
  EXPECT_EQ(describe(s), sampleStore());
}

struct LineCase {
  const char* name;
  int line;  // 1-based line of sampleLines() replaced
  QString text;
  QStringList expected;  // replacements of the sample store's description
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadOneLine : public testing::TestWithParam<LineCase> {};

// The reader does not look at keys: a line shorter than its key length fails and leaves that
// value as it was, a line exactly as long gives the empty value, and every other line is read
// as usual.
TEST_P(ReadOneLine, OnlyThatValueDiffers) {
  const LineCase& c = GetParam();
  QStringList lines = sampleLines();
  lines[c.line - 1] = c.text;
  TempFolder t;
  Store s;
  fillBefore(s);
  s.read(t.write("p.frn", fileBytes(lines)));
  EXPECT_EQ(describe(s), with(sampleStore(), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadOneLine,
    testing::Values(
        LineCase{"key_alone_gives_empty", 4, u"FilePath="_qs, {u"outputFolder="_qs}},
        LineCase{"shorter_than_key_keeps", 4, u"Fil"_qs, {u"outputFolder=/before/html"_qs}},
        LineCase{"one_short_of_key_keeps", 4, u"FilePath"_qs, {u"outputFolder=/before/html"_qs}},
        LineCase{"empty_line_keeps", 3, u""_qs, {u"header=before-header"_qs}},
        LineCase{"key_not_compared", 4, u"XXXXXXXX=/x"_qs, {u"outputFolder=/x"_qs}},
        LineCase{"value_holds_equals", 1, u"freeB=a=b"_qs, {u"freeSearch=a=b"_qs}},
        LineCase{"value_keeps_blanks", 2, u"freeA= a "_qs, {u"freeReplacement= a "_qs}},
        LineCase{"window_number_not_numeric", 5, u"Top=abc"_qs, {u"Top=11"_qs}},
        LineCase{"window_number_empty", 6, u"Left="_qs, {u"Left=22"_qs}},
        LineCase{"window_number_infinite", 7, u"Width=inf"_qs, {u"Width=3333"_qs}},
        LineCase{"window_number_nan", 8, u"Height=nan"_qs, {u"Height=4444"_qs}},
        LineCase{"window_number_blanks", 6, u"Left= 75 "_qs, {u"Left=75"_qs}},
        LineCase{"window_number_fraction", 5, u"Top=120.5"_qs, {u"Top=120.5"_qs}},
        LineCase{"window_number_negative", 6, u"Left=-300"_qs, {u"Left=-300"_qs}},
        LineCase{"row_width_words_after",
                 12,
                 u"ThumbnailCount=4 columns"_qs,
                 {u"ThumbnailCount=4"_qs,
                  u"list=IMG_0001.jpg/港の朝 IMG_0002.jpg D S | IMG_0003.jpg/表示～a=b/c"_qs}},
        LineCase{"row_width_blanks_between",
                 12,
                 u"ThumbnailCount= 1 0"_qs,
                 {u"ThumbnailCount=10"_qs,
                  u"list=IMG_0001.jpg/港の朝 IMG_0002.jpg D S IMG_0003.jpg/表示～a=b/c"_qs}},
        LineCase{"row_width_key_misspelt",
                 12,
                 u"ThumbnailCounts=5"_qs,
                 {u"ThumbnailCount=5"_qs,
                  u"list=IMG_0001.jpg/港の朝 IMG_0002.jpg D S IMG_0003.jpg/表示～a=b/c"_qs}},
        LineCase{"row_width_other_key_short",
                 12,
                 u"Columns=3"_qs,
                 {u"ThumbnailCount=5"_qs,
                  u"list=IMG_0001.jpg/港の朝 IMG_0002.jpg D S IMG_0003.jpg/表示～a=b/c"_qs}},
        LineCase{
            "row_width_one",
            12,
            u"ThumbnailCount=1"_qs,
            {u"ThumbnailCount=1"_qs,
             u"list=IMG_0001.jpg/港の朝 | IMG_0002.jpg | D | S | IMG_0003.jpg/表示～a=b/c"_qs}},
        LineCase{"save_flag_zero", 15, u"SaveFlag=0"_qs, {u"SaveFlag=0"_qs}},
        LineCase{"save_flag_text_kept", 15, u"SaveFlag=on"_qs, {u"SaveFlag=on"_qs}},
        LineCase{"list_start_not_compared", 16, u"anything"_qs, {}},
        LineCase{"hv_check_empty_is_name", 23, u"HVCheck="_qs, {u"HVCheck=name"_qs}},
        LineCase{"hv_check_size", 23, u"HVCheck=size"_qs, {u"HVCheck=size"_qs}},
        LineCase{"hv_check_other_text_is_size", 23, u"HVCheck=Name"_qs, {u"HVCheck=size"_qs}},
        LineCase{"hv_check_short_keeps", 23, u"HV"_qs, {u"HVCheck=size"_qs}},
        LineCase{"refresh_empty_is_1", 24, u"Refresh="_qs, {u"RefreshFlag=1"_qs}},
        LineCase{"refresh_zero", 24, u"Refresh=0"_qs, {u"RefreshFlag=0"_qs}}),
    [](const testing::TestParamInfo<LineCase>& row) { return std::string(row.param.name); });

// A row width that is not a whole number from 1 to 100 is not taken: the width before stays,
// and where there was none the list is laid out in rows of 2.
TEST(ReadFile, RowWidthThatIsNoWholeNumberIsNotTaken) {
  struct {
    const char* value;
    int fromFive;  // ThumbnailCount after reading into a store that held 5
    int fromNone;  // ... into a store that held none yet
  } const cases[] = {
      {"3", 3, 3},   {"100", 100, 100}, {"", 5, 2},    {"0", 5, 2},   {"-1", 5, 2},
      {"2.5", 5, 2}, {"101", 5, 2},     {"abc", 5, 2}, {"1e9", 5, 2}, {"3.0", 3, 3},
  };
  for (const auto& c : cases) {
    for (int before : {5, 0}) {
      QStringList lines = sampleLines();
      lines[11] = u"ThumbnailCount="_qs + QString::fromLatin1(c.value);
      TempFolder t;
      Store s;
      s.settings.ThumbnailCount = before;
      s.read(t.write("p.frn", fileBytes(lines)));
      const int expected = before == 5 ? c.fromFive : c.fromNone;
      EXPECT_EQ(s.settings.ThumbnailCount, expected) << c.value << " over " << before;
      EXPECT_EQ(s.settings.rowWidth(), expected) << c.value << " over " << before;
    }
  }
}

// Only "frn.ini" and names with the extension "frn" are read, compared exactly. A refused name,
// or a file that cannot be opened, changes nothing of the store; the pages are still renumbered.
TEST(ReadFile, RefusedOrUnreadableFileChangesNothing) {
  struct {
    const char* name;
    bool accepted;
  } const cases[] = {
      {"X.FRN", false},      {"FRN.INI", false},   {"frn.ini.bak", false}, {"p.frn.txt", false},
      {"p.frnx", false},     {"frn", false},       {"Frn.ini", false},     {"p.ini", false},
      {"missing.frn", true}, {"folder.frn", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    t.makeFolder("folder.frn");
    if (QByteArray(c.name) != "missing.frn" && QByteArray(c.name) != "folder.frn")
      t.write(c.name, fileBytes(sampleLines()));
    Store s;
    fillBefore(s);
    const QStringList before = describe(s);
    const ReadResult r = s.read(t.file(c.name));
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(describe(s), with(before, {u"PageCount=3"_qs}));
    if (c.accepted) {
      EXPECT_EQ(r.error.path, t.file(c.name));
    }
  }
}

// A file whose bytes are no text of the format is refused with what is wrong with it, and
// nothing of it reaches the store: read by position, it would fill the fields with nonsense.
TEST(ReadFile, FileOfAnotherFormIsRefusedWithItsReason) {
  const QString text = sampleLines().join(u"\r\n"_qs) + u"\r\n"_qs;
  const auto utf16 = [&](bool bigEndian, bool mark) {
    QByteArray out = mark ? QByteArray(bigEndian ? "\xFE\xFF" : "\xFF\xFE") : QByteArray();
    for (QChar c : text) {
      const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
      out += bigEndian ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
    }
    return out;
  };
  QByteArray nulInHeader = fileBytes(sampleLines());
  nulInHeader.replace("trip2024", QByteArray("trip\0"
                                             "2024",
                                             9));
  const QString kEncoding = u"この文字コードのファイルは読めません (UTF-16)"_qs;
  const struct {
    const char* name;
    QByteArray bytes;
    QString reason;
  } cases[] = {
      {"UTF-16 LE with mark", utf16(false, true), kEncoding},
      {"UTF-16 BE with mark", utf16(true, true), kEncoding},
      {"UTF-16 LE without mark", utf16(false, false), kEncoding},
      {"UTF-16 BE without mark", utf16(true, false), kEncoding},
      {"CR alone", fileBytes(sampleLines(), "\r"), u"改行がCR LFではありません (CR だけです)"_qs},
      {"NUL in the header", nulInHeader, u"ファイルの先頭の設定に NUL 文字が含まれています"_qs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    Store s;
    fillBefore(s);
    const QStringList before = describe(s);
    const ReadResult r = s.read(t.write("p.frn", c.bytes));
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.error.message(), t.file("p.frn") + u": "_qs + c.reason);
    EXPECT_EQ(describe(s), with(before, {u"PageCount=3"_qs}));
  }
}

TEST(ReadFile, AcceptedNames) {
  for (const char* name : {"frn.ini", "x.frn", "a.b.frn", "日本語.frn", ".frn"}) {
    TempFolder t;
    Store s;
    fillBefore(s);
    const ReadResult r = s.read(t.write(QString::fromUtf8(name), fileBytes(sampleLines())));
    EXPECT_TRUE(r.accepted && r.opened) << name;
    EXPECT_EQ(describe(s), sampleStore()) << name;
  }
}

// Only "name", or nothing, tests landscape by name; the file keeps one of the two texts.
TEST(HVCheck, AnyOtherTextThanNameMeansSize) {
  const struct {
    const char* text;
    LandscapeTest test;
  } cases[] = {
      {"name", LandscapeTest::ByName},  {"", LandscapeTest::ByName},
      {"size", LandscapeTest::BySize},  {"Name", LandscapeTest::BySize},
      {"name ", LandscapeTest::BySize}, {"x", LandscapeTest::BySize},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HVCheckFromText(QString::fromLatin1(c.text)), c.test) << c.text;
    EXPECT_EQ(HVCheckFromText(HVCheckText(c.test)), c.test) << c.text;
  }
}

// A file cut short fills what it holds and stops: the values after the cut keep theirs, the
// list holds what was read of it (nothing when the cut comes before the list section).
TEST(ReadFile, TruncatedFilesStopWhereTheyEnd) {
  const QByteArray whole = fileBytes(sampleLines());
  const QStringList untouchedTail = {u"HVCheck=size"_qs, u"RefreshFlag=2"_qs};
  struct {
    const char* name;
    QByteArray bytes;
    QStringList expected;
  } const cases[] = {
      {"empty_file", "",
       with(sampleStore(),
            {u"freeSearch=before-free1"_qs, u"freeReplacement=before-free2"_qs, u"header=before-header"_qs,
             u"outputFolder=/before/html"_qs, u"Top=11"_qs, u"Left=22"_qs, u"Width=3333"_qs,
             u"Height=4444"_qs, u"backgroundColour=#111111"_qs, u"textColour=#222222"_qs,
             u"TemplatePath=before-template"_qs, u"ThumbnailCount=5"_qs,
             u"PartsLocation=before-parts/"_qs, u"ReturnURL=before-return"_qs, u"SaveFlag=0"_qs,
             u"HVCheck=size"_qs, u"RefreshFlag=2"_qs, u"list="_qs, u"PageCount=77"_qs})},
      {"cut_in_the_header_mid_line", whole.left(whole.indexOf("Top=") + 2),
       with(sampleStore(),
            {u"Top=11"_qs, u"Left=22"_qs, u"Width=3333"_qs, u"Height=4444"_qs, u"backgroundColour=#111111"_qs,
             u"textColour=#222222"_qs, u"TemplatePath=before-template"_qs, u"ThumbnailCount=5"_qs,
             u"PartsLocation=before-parts/"_qs, u"ReturnURL=before-return"_qs, u"SaveFlag=0"_qs,
             u"HVCheck=size"_qs, u"RefreshFlag=2"_qs, u"list="_qs, u"PageCount=77"_qs})},
      {"cut_inside_the_list", whole.left(whole.indexOf("dummy---dummy")),
       with(sampleStore(),
            QStringList{u"list=IMG_0001.jpg/港の朝 IMG_0002.jpg"_qs, u"PageCount=2"_qs} +
                untouchedTail)},
      {"cut_before_hv_check", whole.left(whole.indexOf("HVCheck=")),
       with(sampleStore(), untouchedTail)},
      {"last_line_without_line_end", whole.left(whole.size() - 2), sampleStore()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    Store s;
    fillBefore(s);
    s.read(t.write("frn.ini", c.bytes));
    EXPECT_EQ(describe(s), c.expected);
  }
}

// Where a cut file leaves Refresh empty it falls back to 1; a store never filled tests by name.
TEST(ReadFile, MissingSwitchesFallBackWhenEmpty) {
  const QByteArray whole = fileBytes(sampleLines());
  TempFolder t;
  Store s;
  s.read(t.write("frn.ini", whole.left(whole.indexOf("HVCheck="))));
  EXPECT_EQ(s.settings.HVCheck, LandscapeTest::ByName);
  EXPECT_EQ(s.settings.RefreshFlag, u"1"_qs);
}

// The list section holds entries exactly: empty lines are entries, separator lines written by
// hand are dropped and put back between rows, a break byte becomes a line break in the entry.
TEST(ReadFile, ListSectionEntries) {
  const QString sep(50, u'-');
  struct {
    const char* name;
    QStringList section;
    const char* layout;
    int pages;
  } const cases[] = {
      {"empty_section", {}, "", 77},
      {"hand_made_separators",
       {u"a"_qs, sep, u"b"_qs, u"c"_qs, sep, sep, u"d"_qs, sep},
       "a b c | d",
       4},
      {"empty_line_is_an_entry", {u"a"_qs, u""_qs, u"b"_qs}, "a  b", 3},
      {"near_terminators_are_entries",
       {u"--filelistend "_qs, u"--FILELISTEND"_qs},
       "--filelistend  --FILELISTEND",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList lines = sampleLines().mid(0, 16);
    lines += c.section;
    lines += sampleLines().mid(21);
    TempFolder t;
    Store s;
    fillBefore(s);
    s.read(t.write("p.frn", fileBytes(lines)));
    EXPECT_EQ(list_notation::show(s.list), QString::fromUtf8(c.layout));
    EXPECT_EQ(s.list.pageCount(), c.pages);
  }
}

TEST(ReadFile, BreakByteInAnEntryOrValueIsALineBreak) {
  QStringList lines = sampleLines();
  lines[0] = u"freeB=上\u000B下"_qs;
  lines[16] = u"IMG_0001.jpg/一行目\u000B二行目\u000B"_qs;
  TempFolder t;
  Store s;
  s.read(t.write("p.frn", fileBytes(lines)));
  EXPECT_EQ(s.fields.freeSearch, u"上\n下"_qs);
  EXPECT_EQ(s.list.entry(0), u"IMG_0001.jpg/一行目\n二行目\n"_qs);
  EXPECT_EQ(s.list.count(), 6);
}

// Whatever the bytes, the reader ends, and leaves a list in row form with a usable width.
TEST(ReadFile, RandomBytesNeverHang) {
  QRandomGenerator random(20240611);
  for (int round = 0; round < 40; ++round) {
    QByteArray bytes(int(random.bounded(1, 20000)), Qt::Uninitialized);
    const bool manyLines = round % 2 == 0;
    for (char& b : bytes) {
      b = char(random.bounded(256));
      if (manyLines && random.bounded(8) == 0) b = '\n';
    }
    if (round % 5 == 0)
      bytes = fileBytes(sampleLines().mid(0, 16)) + bytes;  // a list section of noise
    TempFolder t;
    Store s;
    s.read(t.write("frn.ini", bytes));
    const int T = s.settings.rowWidth();
    ASSERT_GE(T, 1);
    ASSERT_LE(T, 100);
    for (int i = 0; i < s.list.count(); ++i)
      ASSERT_EQ(s.list.entry(i) == ImageList::kSeparator, i % (T + 1) == T) << "round " << round;
    if (!s.list.isEmpty()) {
      ASSERT_NE(s.list.count() % (T + 1), 0) << "ends in a separator line, round " << round;
    }
  }
}

}  // namespace
