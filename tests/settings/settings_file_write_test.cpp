// Writing settings and project files, and the round trip through the reader.
#include <gtest/gtest.h>

#include <QFile>

#include "imagelist/list_procedures.h"
#include "settings/settings_file.h"
#include "settings_fixture.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

using namespace settings_fixture;

QByteArray fixture(const char* name) {
  QFile f(QStringLiteral(FERN_TEST_DATA "/settings/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The store that sample.frn holds, set up the way the program holds it: the list in rows of
// three with its separator line; the wave dash is ～ U+FF5E, the one code page 932 reads back.
void fillSample(Store& s) {
  s.fields.freeSearch = u"<!--FREE-->"_qs;
  s.fields.freeReplacement = u"夕焼けの海"_qs;
  s.fields.header = u"trip2024"_qs;
  s.fields.outputFolder = u"/home/user/album/html"_qs;
  s.fields.Top = 1200;
  s.fields.Left = 900;
  s.fields.Width = 12180;
  s.fields.Height = 8145;
  s.fields.backgroundColour = u"#0f00bf"_qs;
  s.fields.textColour = u"#ffffff"_qs;
  s.settings = Settings::defaults();
  s.settings.ThumbnailCount = 3;
  list_notation::fill(s.list,
                      u"IMG_0001.jpg/港の朝 *IMG_0002.jpg D | S IMG_0003.jpg/表示～a=b/c"_qs);
}

TEST(SaveFile, WritesTheFormatByteForByte) {
  TempFolder t;
  Store s;
  fillSample(s);
  FakePrompt prompt;
  const SaveResult r = SaveFile(t.file("sample.frn"), s.settings, s.fields, s.list, prompt);
  EXPECT_EQ(r.outcome, SaveResult::Written);
  EXPECT_FALSE(r.unicode());
  EXPECT_TRUE(prompt.questions.isEmpty());
  const QByteArray expected = fixture("sample.frn");
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(t.read("sample.frn"), expected);
  EXPECT_EQ(t.names(), QStringList{"sample.frn"});
}

// 19 lines and one per entry that is no separator line; the first begins "freeB=".
TEST(SaveFile, LineCountAndFirstLine) {
  struct {
    const char* list;
    int lines;
  } const cases[] = {{"", 19}, {"a", 20}, {"a b | c D | S", 24}, {"| |", 19}};
  for (const auto& c : cases) {
    TempFolder t;
    Store s;
    s.fields.freeSearch = u"探す"_qs;
    list_notation::fill(s.list, QString::fromUtf8(c.list));
    FakePrompt prompt;
    SaveFile(t.file("p.frn"), s.settings, s.fields, s.list, prompt);
    const QByteArray bytes = t.read("p.frn");
    EXPECT_EQ(bytes.count("\r\n"), c.lines) << c.list;
    EXPECT_EQ(bytes.count('\n'), c.lines) << c.list;
    EXPECT_TRUE(bytes.endsWith("Refresh=\r\n")) << c.list;
    EXPECT_TRUE(bytes.startsWith("freeB=" + encodeCp932(u"探す").bytes + "\r\n")) << c.list;
  }
}

TEST(SaveFile, EmptyStoreWritesEmptyValues) {
  TempFolder t;
  Store s;
  s.fields = FormFields{};
  FakePrompt prompt;
  SaveFile(t.file("frn.ini"), Settings{}, s.fields, s.list, prompt);
  EXPECT_EQ(t.read("frn.ini"),
            "freeB=\r\nfreeA=\r\nFileHeader=\r\nFilePath=\r\nTop=0\r\nLeft=0\r\nWidth=12180\r\n"
            "Height=8145\r\nBGC=#0f00bf\r\nTxtC=#ffffff\r\nTemplatePath=\r\nThumbnailCount=\r\n"
            "PartsLocation=\r\nReturnURL=\r\nSaveFlag=\r\n--filelist\r\n--filelistend\r\n"
            "HVCheck=name\r\nRefresh=\r\n");
}

// An existing file is replaced only on Yes; any other answer leaves it byte for byte.
TEST(SaveFile, OverwriteQuestion) {
  const QByteArray old("old\r\nfile\x80\r\n", 12);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    TempFolder t;
    const QString path = t.write("p.frn", old);
    Store s;
    fillSample(s);
    FakePrompt prompt{yes};
    const SaveResult r = SaveFile(path, s.settings, s.fields, s.list, prompt);
    EXPECT_EQ(prompt.questions,
              QStringList{u"同名のFRN設定ファイルがあります。\rファイルを上書きしますか？"_qs});
    EXPECT_EQ(r.outcome, yes ? SaveResult::Written : SaveResult::Declined);
    EXPECT_EQ(t.read("p.frn"), yes ? fixture("sample.frn") : old);
    EXPECT_EQ(t.names(), QStringList{"p.frn"});
  }
}

// A write that fails leaves the old file whole and says what failed.
TEST(SaveFile, FailedWriteLeavesTheOldFileAndIsReturned) {
  for (FileOp op : {FileOp::Create, FileOp::Write, FileOp::Rename}) {
    SCOPED_TRACE(int(op));
    TempFolder t;
    const QString path = t.write("frn.ini", "old\r\n");
    Store s;
    fillSample(s);
    FakePrompt prompt{true};
    ScopedFaultHook hook([op](FileOp o, const QString&) { return o == op; });
    const SaveResult r = SaveFile(path, s.settings, s.fields, s.list, prompt);
    EXPECT_EQ(r.outcome, SaveResult::Failed);
    EXPECT_FALSE(r.error.ok);
    EXPECT_EQ(r.error.path, path);
    EXPECT_EQ(t.read("frn.ini"), "old\r\n");
    EXPECT_EQ(t.names(), QStringList{"frn.ini"});
  }

  TempFolder t;
  Store s;
  FakePrompt prompt;
  const SaveResult missing = SaveFile(t.file("gone/x.frn"), s.settings, s.fields, s.list, prompt);
  EXPECT_EQ(missing.outcome, SaveResult::Failed);
  EXPECT_EQ(missing.error.path, t.file("gone/x.frn"));
}

// A text that would not come back from code page 932 unchanged makes the whole file UTF-8 after a
// byte-order mark; the texts concerned are reported, and every text comes back exactly.
TEST(SaveFile, TextsCodePage932CannotKeepMakeAUtf8File) {
  TempFolder t;
  Store s;
  fillSample(s);
  s.fields.header = u"旅😀"_qs;
  s.list.setEntry(0, u"IMG_0001.jpg/海😀\n波"_qs);
  FakePrompt prompt;
  const SaveResult r = SaveFile(t.file("p.frn"), s.settings, s.fields, s.list, prompt);
  EXPECT_EQ(r.outcome, SaveResult::Written);
  EXPECT_EQ(r.unicodeTexts, (QStringList{u"FileHeader=旅😀"_qs, u"IMG_0001.jpg/海😀\n波"_qs}));
  const QByteArray bytes = t.read("p.frn");
  EXPECT_TRUE(
      bytes.startsWith("\xEF\xBB\xBF"
                       "freeB=<!--FREE-->\r\n"));
  EXPECT_TRUE(bytes.contains(u"\r\nFileHeader=旅😀\r\n"_qs.toUtf8()));
  EXPECT_TRUE(bytes.contains(u"\r\nIMG_0001.jpg/海😀\u000B波\r\n"_qs.toUtf8()));
  EXPECT_TRUE(bytes.contains(u"\r\nIMG_0003.jpg/表示～a=b/c\r\n"_qs.toUtf8()));
  EXPECT_EQ(bytes.count('\n'), 24);
}

// Every field and entry, with the characters of today's file names and typing, comes back code
// point for code point; a file whose texts code page 932 keeps stays code page 932.
TEST(SaveThenRead, EveryTextComesBackExactly) {
  struct {
    const char* text;
    bool unicode;
  } const cases[] = {
      {"plain.jpg", false},
      {"港の朝.jpg", false},
      {"表示～.jpg", false},
      {"Zürich.jpg", true},
      {"a😀.jpg", true},
      {"波〜浜.jpg", true},    // U+301C, what a Linux input method types
      {"a‖b−c¢£¬.jpg", true},  // U+2016, U+2212, U+00A2, U+00A3, U+00AC
      {"Müller/html", true},
      {"한국어 ελληνικά.jpg", true},
      {"a#b%c?d&e'f g.jpg", false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(c.text);
    TempFolder t;
    Store written;
    fillSample(written);
    // The same text in every field the format keeps as text, and as an entry with a comment.
    written.fields.freeSearch = written.fields.freeReplacement = written.fields.header = text;
    written.fields.outputFolder = u"/home/"_qs + text;
    written.fields.backgroundColour = written.fields.textColour = text;
    written.settings.TemplatePath = written.settings.PartsLocation = text;
    written.settings.ReturnURL = written.settings.SaveFlag = text;
    written.settings.RefreshFlag = text;
    written.list.setEntry(0, text);
    written.list.setEntry(1, text + u'/' + text + u'\n' + text);
    GetFilelist(written.list);
    UnSelect(written.list);
    FakePrompt prompt;
    const SaveResult r =
        SaveFile(t.file("p.frn"), written.settings, written.fields, written.list, prompt);
    ASSERT_EQ(r.outcome, SaveResult::Written);
    EXPECT_EQ(r.unicode(), c.unicode);
    EXPECT_EQ(t.read("p.frn").startsWith("\xEF\xBB\xBF"), c.unicode);

    Store read;
    fillBefore(read);
    read.read(t.file("p.frn"));
    EXPECT_EQ(describe(read), describe(written));
    EXPECT_EQ(read.list.entries(), written.list.entries());
  }
}

// A line break inside a comment or a value is written as the byte 0x0B, so the file keeps its
// line count and every later line its field.
TEST(SaveFile, LineBreaksStayInsideTheirLine) {
  TempFolder t;
  Store s;
  fillSample(s);
  s.fields.freeReplacement = u"一\r\n二\r三\n四"_qs;
  s.list.setEntry(0, u"IMG_0001.jpg/一行目\n二行目"_qs);
  FakePrompt prompt;
  SaveFile(t.file("p.frn"), s.settings, s.fields, s.list, prompt);
  const QByteArray bytes = t.read("p.frn");
  EXPECT_EQ(bytes.count('\n'), 24);
  EXPECT_EQ(bytes.count('\r'), 24);
  EXPECT_TRUE(bytes.contains("freeA=" + encodeCp932(u"一\u000B二\u000B三\u000B四").bytes + "\r\n"));
  EXPECT_TRUE(bytes.contains("IMG_0001.jpg/" + encodeCp932(u"一行目\u000B二行目").bytes + "\r\n"));
}

TEST(SaveThenRead, RoundTripKeepsTheStore) {
  struct {
    const char* name;
    std::function<void(Store&)> change;
  } const cases[] = {
      {"sample", [](Store&) {}},
      {"comment_with_line_breaks_one_entry",
       [](Store& s) { s.list.setEntry(0, u"IMG_0001.jpg/一行目\n\n三行目\n"_qs); }},
      {"values_with_equals_and_blanks",
       [](Store& s) {
         s.fields.header = u" a=b "_qs;
         s.settings.PartsLocation = u"=x="_qs;
       }},
      {"field_with_line_break", [](Store& s) { s.fields.freeReplacement = u"上\n下"_qs; }},
      {"empty_list", [](Store& s) { s.list.clear(); }},
      {"window_fraction", [](Store& s) { s.fields.Left = -1234.5f; }},
      {"stray_bytes", [](Store& s) { s.list.setEntry(0, decodeCp932("a\x80\xff.jpg/\x81")); }},
      {"switches_off",
       [](Store& s) {
         s.settings.SaveFlag = u"0"_qs;
         s.settings.RefreshFlag = u"0"_qs;
         s.settings.HVCheck = LandscapeTest::BySize;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    Store written;
    fillSample(written);
    c.change(written);
    ReForm(written.list, written.settings.ThumbnailCount);
    GetFilelist(written.list);
    UnSelect(written.list);
    FakePrompt prompt;
    ASSERT_EQ(
        SaveFile(t.file("p.frn"), written.settings, written.fields, written.list, prompt).outcome,
        SaveResult::Written);

    Store read;
    fillBefore(read);
    read.read(t.file("p.frn"));
    EXPECT_EQ(describe(read),
              with(describe(written),
                   {u"PageCount="_qs +
                    QString::number(written.list.isEmpty() ? 77 : written.list.pageCount())}));
    EXPECT_EQ(read.list.entries(), written.list.entries());
  }
}

// The project's remembered answers stand after the last setting, only those that are not the
// default, and come back as they went; a file without them (every file written before there
// were any) opens every question again.
TEST(SaveThenRead, RememberedAnswersFollowTheLastSetting) {
  const struct {
    const char* name;
    ProjectAnswers answers;
    QByteArray tail;
  } cases[] = {
      {"none remembered", {}, "Refresh=1\r\n"},
      {"replace without asking", {false, PlaceAnswer::Ask}, "Refresh=1\r\nReplaceCheck=0\r\n"},
      {"clean originals", {true, PlaceAnswer::Cleaned}, "Refresh=1\r\nOriginals=clean\r\n"},
      {"both", {false, PlaceAnswer::Hidden},
       "Refresh=1\r\nReplaceCheck=0\r\nOriginals=none\r\n"},
      {"as taken", {true, PlaceAnswer::AsTaken}, "Refresh=1\r\nOriginals=as-taken\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    Store written;
    fillSample(written);
    written.settings.answers = c.answers;
    FakePrompt prompt;
    SaveFile(t.file("p.frn"), written.settings, written.fields, written.list, prompt);
    const QByteArray bytes = t.read("p.frn");
    EXPECT_TRUE(bytes.endsWith(c.tail)) << bytes.right(60).toStdString();

    Store read;
    read.settings.answers = {false, PlaceAnswer::AsTaken};  // another project's
    read.read(t.file("p.frn"));
    EXPECT_EQ(read.settings.answers, c.answers);
  }
  Store other;
  other.settings.answers = {false, PlaceAnswer::Hidden};
  TempFolder t;
  other.read(t.write("old.frn", fixture("sample.frn")));
  EXPECT_EQ(other.settings.answers, ProjectAnswers{});
  // A value not understood is no answer; other lines after the settings are passed over.
  const ProjectAnswers odd = answersOfLines({"Originals=hide", "Later=1", "ReplaceCheck= 0 "});
  EXPECT_EQ(odd, (ProjectAnswers{false, PlaceAnswer::Ask}));
}

// A width written as 3 relays the list in rows of three, whatever the rows were before.
TEST(SaveThenRead, RowWidthRelaysTheList) {
  TempFolder t;
  Store written;
  list_notation::fill(written.list, u"a | b | c | d | e"_qs);
  written.settings.ThumbnailCount = 3;
  FakePrompt prompt;
  SaveFile(t.file("p.frn"), written.settings, written.fields, written.list, prompt);
  const QByteArray bytes = t.read("p.frn");
  EXPECT_TRUE(bytes.contains("--filelist\r\na\r\nb\r\nc\r\nd\r\ne\r\n--filelistend\r\n"));

  Store read;
  read.read(t.file("p.frn"));
  EXPECT_EQ(list_notation::show(read.list), u"a b c | d e"_qs);
}

// A file the program wrote (no line breaks in its comments) comes out byte for byte as it was
// read, and so does one with stray bytes in it.
TEST(ReadThenSave, FileComesOutByteForByte) {
  QByteArray stray = fixture("sample.frn");
  stray.replace("IMG_0002.jpg", "IMG_\x80\xfd\x81.jpg");
  stray.replace("freeB=<!--FREE-->", "freeB=\x85\x40");
  // The UTF-8 form, with bytes that are no UTF-8 in it.
  QByteArray utf8 = "\xEF\xBB\xBF" + decodeCp932(fixture("sample.frn")).toUtf8();
  utf8.replace("trip2024", "trip\xF0\x9F\x98\x80\xE3\x80");
  for (const QByteArray& original : {fixture("sample.frn"), stray, utf8}) {
    ASSERT_FALSE(original.isEmpty());
    TempFolder t;
    Store s;
    s.read(t.write("in.frn", original));
    FakePrompt prompt;
    SaveFile(t.file("out.frn"), s.settings, s.fields, s.list, prompt);
    EXPECT_EQ(t.read("out.frn"), original);
  }
}

// Byte-order marks after the first are no text: the file is saved with one, and no value gains a
// character however often it is read and saved again.
TEST(ReadThenSave, ExtraByteOrderMarksAreDropped) {
  const QByteArray body =
      decodeCp932(fixture("sample.frn")).replace(u"trip2024"_qs, u"旅😀"_qs).toUtf8();
  ASSERT_FALSE(body.isEmpty());
  TempFolder t;
  t.write("p.frn", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" + body);
  for (int round = 0; round < 2; ++round) {
    Store s;
    s.read(t.file("p.frn"));
    EXPECT_EQ(s.fields.freeSearch, u"<!--FREE-->"_qs);
    FakePrompt prompt{true};
    SaveFile(t.file("p.frn"), s.settings, s.fields, s.list, prompt);
    EXPECT_EQ(t.read("p.frn"), "\xEF\xBB\xBF" + body) << "round " << round;
  }
}

}  // namespace
