// The settings store: numbers held as texts, the leading-number scan of the row width, and the
// window numbers as the file keeps them.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

TEST(SettingsStore, LeadingNumberScan) {
  struct {
    QString text;
    double value;
  } const cases[] = {
      {u"4 columns"_qs, 4}, {u"3"_qs, 3},     {u" 3"_qs, 3},
      {u"3\t"_qs, 3},       {u"1 2"_qs, 12},  // blanks are passed over wherever they stand
      {u"\t- 7x"_qs, -7},   {u"2.5"_qs, 2.5}, {u".5"_qs, 0.5},
      {u"."_qs, 0},         {u"-1"_qs, -1},   {u"+3"_qs, 3},
      {u"1e2"_qs, 100},     {u"1e"_qs, 1},    {u"1e+"_qs, 1},
      {u"1,5"_qs, 1},  // "." is the decimal point whatever the system's format
      {u"=5"_qs, 0},        {u""_qs, 0},      {u"abc"_qs, 0},
      {u"０x"_qs, 0},    // full-width digits are no digits
      {u"1e999"_qs, 0},  // beyond a double
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text.toStdString();
}

// A flag held as the text of a number counts as that number: "1" and 1 alike.
TEST(SettingsStore, FlagsCountAsNumbers) {
  struct {
    QString text;
    bool saveOn;
    int refreshMode;
  } const cases[] = {
      {u"1"_qs, true, 1},   {u" 1 "_qs, true, 1},  {u"1.0"_qs, true, 1},  {u"0"_qs, false, 0},
      {u""_qs, false, 0},   {u"2"_qs, false, 2},   {u"3"_qs, false, 3},   {u"yes"_qs, false, 0},
      {u"1x"_qs, false, 0}, {u"inf"_qs, false, 0}, {u"nan"_qs, false, 0}, {u"1e300"_qs, false, 0},
  };
  for (const auto& c : cases) {
    Settings s;
    s.SaveFlag = c.text;
    s.RefreshFlag = c.text;
    EXPECT_EQ(s.saveOnExecute(), c.saveOn) << c.text.toStdString();
    EXPECT_EQ(s.refreshMode(), c.refreshMode) << c.text.toStdString();
  }
}

// Mode 1 shows the current page and mode 3 reloads in place; a move counts the mode two higher.
TEST(SettingsStore, RefreshesOfTheRefreshFlag) {
  using R = PreviewRefresh;
  struct {
    QString text;
    R afterEdit;
    R afterMove;
  } const cases[] = {
      {u"1"_qs, R::ShowCurrentPage, R::ReloadShownPage},
      {u"0"_qs, R::None, R::None},
      {u"3"_qs, R::ReloadShownPage, R::None},
      {u"-1"_qs, R::None, R::ShowCurrentPage},
      {u"2"_qs, R::None, R::None},
      {u"2147483646"_qs, R::None, R::None},
      {u"yes"_qs, R::None, R::None},
  };
  for (const auto& c : cases) {
    Settings s;
    s.RefreshFlag = c.text;
    EXPECT_EQ(s.refreshAfterEdit(), c.afterEdit) << c.text.toStdString();
    EXPECT_EQ(s.refreshAfterMove(), c.afterMove) << c.text.toStdString();
  }
}

TEST(SettingsStore, RowWidthNeverBelowOne) {
  for (auto [count, width] : {std::pair{0, 2}, {-3, 2}, {1, 1}, {9, 9}}) {
    Settings s;
    s.ThumbnailCount = count;
    EXPECT_EQ(s.rowWidth(), width) << count;
  }
}

TEST(SettingsStore, DefaultsOfAFirstStart) {
  const Settings s = Settings::defaults();
  EXPECT_EQ(s.TemplatePath, u"tt1-デフォルト"_qs);
  EXPECT_EQ(s.ThumbnailCount, 2);
  EXPECT_EQ(s.PartsLocation, u"../../parts/"_qs);
  EXPECT_EQ(s.ReturnURL, u"../index.html"_qs);
  EXPECT_TRUE(s.saveOnExecute());
  EXPECT_EQ(s.HVCheck, LandscapeTest::ByName);
  EXPECT_EQ(s.refreshMode(), 1);
}

// The list commands see the settings as the store reads them: the row width never below 1, the
// refresh as a number.
TEST(SettingsStore, ListOptionsAreTheStoresReading) {
  const struct {
    int thumbnailCount;
    const char* refreshFlag;
    LandscapeTest hvCheck;
    ListOptions expected;
  } cases[] = {
      {3,
       "1",
       LandscapeTest::ByName,
       {3, PreviewRefresh::ShowCurrentPage, PreviewRefresh::ReloadShownPage,
        LandscapeTest::ByName}},
      {0,
       " 0",
       LandscapeTest::BySize,
       {2, PreviewRefresh::None, PreviewRefresh::None, LandscapeTest::BySize}},
      {1,
       "abc",
       LandscapeTest::ByName,
       {1, PreviewRefresh::None, PreviewRefresh::None, LandscapeTest::ByName}},
  };
  for (const auto& c : cases) {
    Settings s;
    s.ThumbnailCount = c.thumbnailCount;
    s.RefreshFlag = QString::fromLatin1(c.refreshFlag);
    s.HVCheck = c.hvCheck;
    const ListOptions options = s;
    EXPECT_EQ(options, c.expected) << c.thumbnailCount << c.refreshFlag;
  }
}

TEST(SettingsStore, WindowNumbersAsTheFileKeepsThem) {
  struct {
    float value;
    const char* text;
  } const cases[] = {
      {5655, "5655"}, {0, "0"}, {-120, "-120"}, {-0.0f, "0"}, {5655.5f, "5655.5"}, {12180, "12180"},
  };
  for (const auto& c : cases) EXPECT_EQ(twipsText(c.value), QString::fromLatin1(c.text)) << c.text;
}

}  // namespace
