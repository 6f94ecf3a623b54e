// Code page 932 text: what Japanese input on this system turns into, stray bytes, characters
// the code page cannot hold, and byte lengths.
#include "platform/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

QByteArray hex(const char* pairs) { return QByteArray::fromHex(pairs); }

struct RoundTripCase {
  const char* name;
  QString text;
  QByteArray bytes;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class Cp932RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(Cp932RoundTrip, EncodesAndDecodesBothWays) {
  const RoundTripCase& c = GetParam();
  const Cp932Text encoded = encodeCp932(c.text);
  EXPECT_EQ(encoded.bytes, c.bytes);
  EXPECT_TRUE(encoded.complete()) << encoded.unencodable.join(u',').toStdString();
  EXPECT_EQ(decodeCp932(c.bytes), c.text);
  EXPECT_EQ(LenMbcs(c.text), c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932RoundTrip,
    testing::Values(
        RoundTripCase{"empty", QString(), QByteArray()},
        RoundTripCase{"ascii_entry", u"IMG_0012.jpg/sea"_qs, "IMG_0012.jpg/sea"},
        RoundTripCase{"japanese", u"夕焼けの海"_qs, hex("975b8fc482af82cc8a43")},
        RoundTripCase{"entry_with_japanese_comment", u"a.jpg/海"_qs, "a.jpg/" + hex("8a43")},
        // 0x5C is the backslash, also when it ends a path typed on Windows.
        RoundTripCase{"backslash_stays_5c", u"C:\\album\\"_qs,
                      "C:" + hex("5c") + "album" + hex("5c")},
        RoundTripCase{"tilde_stays_7e", u"~/a"_qs, hex("7e") + "/a"},
        // Trail bytes 0x5C: a double-byte character, not a backslash after a stray byte.
        RoundTripCase{"trail_byte_5c", u"表ソ\\"_qs, hex("955c835c5c")},
        RoundTripCase{"half_width_katakana", u"ｱｲ"_qs, hex("b1b2")},
        RoundTripCase{"nec_special", u"①Ⅰ"_qs, hex("87408754")},
        RoundTripCase{"ibm_extension", u"髙"_qs, hex("fbfc")},
        RoundTripCase{"fullwidth_tilde", u"～"_qs, hex("8160")}),
    [](const testing::TestParamInfo<RoundTripCase>& row) { return std::string(row.param.name); });

// What a Japanese input method gives on Linux and the code page holds under another code point:
// written as Windows writes it, read back as Windows reads it.
TEST(Cp932, LinuxInputCharactersTakeTheirWindowsBytes) {
  struct {
    char16_t input;
    const char* bytes;
    char16_t readBack;
  } const cases[] = {
      {u'\u301C', "8160", u'\uFF5E'},  // 〜 wave dash
      {u'\uFF5E', "8160", u'\uFF5E'},  // ～ fullwidth tilde
      {u'\u2212', "817c", u'\uFF0D'},  // − minus sign
  };
  for (const auto& c : cases) {
    const QString text(QChar(c.input));
    SCOPED_TRACE(text.toStdString());
    const Cp932Text encoded = encodeCp932(text);
    EXPECT_EQ(encoded.bytes, hex(c.bytes));
    EXPECT_TRUE(encoded.complete());
    EXPECT_EQ(decodeCp932(encoded.bytes), QString(QChar(c.readBack)));
  }
}

// Bytes that are no code page 932 (a file from elsewhere, a damaged file) pass through byte
// for byte: decoded to escapes and encoded back to themselves, never reported.
TEST(Cp932, StrayBytesPassThroughByteForByte) {
  const char* const cases[] = {
      "80",      // undefined single byte
      "a0",      //
      "fdfeff",  // the three bytes above the last lead byte
      "41"
      "81",  // a lead byte cut off by the end
      "8120"
      "41",    // a lead byte before a byte that cannot trail
      "8540",  // a lead and trail pair the code page leaves unassigned
      "61"
      "80"
      "955c"
      "ff"
      "0d0a",  // stray bytes among good ones and a line end
      "81"
      "81"
      "81",  // lead bytes only
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    const QByteArray bytes = hex(c);
    const QString text = decodeCp932(bytes);
    const Cp932Text back = encodeCp932(text);
    EXPECT_EQ(back.bytes, bytes);
    EXPECT_TRUE(back.complete());
    EXPECT_EQ(LenMbcs(text), bytes.size());
  }
}

TEST(Cp932, StrayByteDecodesToItsEscape) {
  const QString text = decodeCp932(hex("41804142ff"));
  ASSERT_EQ(text.size(), 5);
  EXPECT_EQ(text[0], u'A');
  EXPECT_EQ(text[1].unicode(), 0xDC80);
  EXPECT_EQ(text.mid(2, 2), u"AB"_qs);
  EXPECT_EQ(text[4].unicode(), 0xDCFF);
}

// A character the code page cannot hold is never a "?": it is written as a character
// reference and named once in the report, in order of first appearance.
TEST(Cp932, UnencodableCharactersBecomeReferencesAndAreReported) {
  struct {
    const char* name;
    QString text;
    QByteArray bytes;
    QStringList reported;
  } const cases[] = {
      {"emoji", u"a😀b"_qs, "a&#x1F600;b", {u"😀"_qs}},
      {"emoji_twice_reported_once", u"😀海😀"_qs, "&#x1F600;" + hex("8a43") + "&#x1F600;", {u"😀"_qs}},
      {"two_kinds_in_order", u"é😀é"_qs, "&#xE9;&#x1F600;&#xE9;", {u"é"_qs, u"😀"_qs}},
      {"lone_high_surrogate_at_end",
       u"a"_qs + QChar(0xD83D),
       "a&#xD83D;",
       {QString(QChar(0xD83D))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Cp932Text encoded = encodeCp932(c.text);
    EXPECT_EQ(encoded.bytes, c.bytes);
    EXPECT_FALSE(encoded.complete());
    EXPECT_EQ(encoded.unencodable, c.reported);
    EXPECT_EQ(LenMbcs(c.text), c.bytes.size());
  }
}

// Long texts: the output buffer grows however many bytes each character takes.
TEST(Cp932, LongTextsOfWideOutputConvertWhole) {
  QString emojis;
  QByteArray references;
  for (int i = 0; i < 2000; ++i) {
    emojis += u"😀"_qs;
    references += "&#x1F600;";
  }
  const Cp932Text encoded = encodeCp932(u"海"_qs + emojis);
  EXPECT_EQ(encoded.bytes, hex("8a43") + references);
  EXPECT_EQ(encoded.unencodable, QStringList{u"😀"_qs});

  QString japanese;
  for (int i = 0; i < 5000; ++i) japanese += u"夕焼け\\ｱ"_qs;
  const QByteArray bytes = encodeCp932(japanese).bytes;
  EXPECT_EQ(bytes.size(), 5000 * 8);
  EXPECT_EQ(decodeCp932(bytes), japanese);
}

// Whether a text comes back from code page 932 as it was: the test that decides the form of a
// settings file.
TEST(Cp932, RoundTripTellsTextsThatComeBackChanged) {
  const struct {
    QString text;
    bool roundTrips;
  } cases[] = {
      {u""_qs, true},
      {u"plain a=b/c"_qs, true},
      {u"港の朝 ｱｲｳ ＼"_qs, true},
      {u"表示～"_qs, true},           // U+FF5E, what code page 932 reads 81 60 as
      {decodeCp932("a\x80\xff\x81"), true},  // stray bytes go back out as themselves
      {u"波〜浜"_qs, false},          // U+301C comes back as U+FF5E
      {u"‖"_qs, false},              // U+2016
      {u"−"_qs, false},              // U+2212
      {u"¢£¬"_qs, false},
      {u"Zürich"_qs, false},
      {u"a😀"_qs, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(roundTripsCp932(c.text), c.roundTrips) << c.text.toStdString();
}

}  // namespace

// Each character is encoded alike wherever it stands and however often it was met before: the
// whole basic plane in one text, twice over, gives what iconv gives for each character alone
// (a reference for those the code page lacks), and the same characters are reported, U+FEFF
// among them.
TEST(Cp932, EveryCharacterOfTheBasicPlaneEncodesAsIconvAloneDoes) {
  iconv_t cd = iconv_open("CP932", "UTF-16LE");
  ASSERT_NE(cd, iconv_t(-1));
  QString text;
  QByteArray expected;
  QStringList lacking;
  for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const char16_t unit = char16_t(u);
    char out[8];
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(&unit));
    char* outp = out;
    size_t inLeft = 2, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    text += QChar(unit);
    if (iconv(cd, &in, &inLeft, &outp, &outLeft) == size_t(-1)) {
      expected += "&#x" + QByteArray::number(uint(u), 16).toUpper() + ';';
      lacking << QString(QChar(unit));
    } else {
      expected += QByteArray(out, int(outp - out));
    }
  }
  iconv_close(cd);
  for (int round = 0; round < 2; ++round) {
    const Cp932Text encoded = encodeCp932(QStringLiteral("a") + text + QStringLiteral("z"));
    ASSERT_EQ(encoded.bytes, "a" + expected + "z") << "round " << round;
    EXPECT_EQ(encoded.unencodable, lacking) << "round " << round;
  }
}
