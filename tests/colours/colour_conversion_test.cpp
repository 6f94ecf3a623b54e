// Web-colour texts and colour numbers: conversion, the short-text rule, the clean-up of typed
// texts and the text written after a pick in the colour dialog.
#include "colours/colour_conversion.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

constexpr std::optional<ColourNumber> kNone = std::nullopt;

TEST(ColorChange, SixDigitsFromTheSecondCharacterPaddedOnTheLeft) {
  struct {
    QString text;
    std::optional<ColourNumber> colour;
  } const cases[] = {
      {u"#ffffff"_qs, 0xFFFFFF},
      {u"#0f00bf"_qs, 0xBF000F},  // red 15, green 0, blue 191
      {u"#FFF"_qs, 0xFF0F00},     // not the shorthand of style sheets
      {u"#"_qs, 0},
      {u"#1234567"_qs, 0x563412},  // the seventh digit is ignored
      {u"#12345678"_qs, 0x563412},
      {u"#Ab"_qs, 0xAB0000},
      {u"x0000ff"_qs, 0xFF0000},  // the first character is passed over whatever it is
      {u"#aBcDeF"_qs, 0xEFCDAB},
      {u""_qs, kNone},
      {u"#12g456"_qs, kNone},    // a digit read that is no hexadecimal digit
      {u"#ｆｆ0000"_qs, kNone},  // full-width letters are no digits
      {u"#0f-0bf"_qs, kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorChange(c.text), c.colour) << c.text.toStdString();
}

TEST(ColorChange, ShortTextRuleGivesWhiteBelowTwoCharacters) {
  struct {
    QString text;
    std::optional<ColourNumber> colour;
  } const cases[] = {
      {u""_qs, kWhite},  {u"#"_qs, kWhite},  // ColorChange alone gives black for it
      {u"x"_qs, kWhite}, {u"#0"_qs, 0},     {u"#0f00bf"_qs, 0xBF000F}, {u"#zz"_qs, kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colourByShortTextRule(c.text), c.colour) << c.text.toStdString();
}

TEST(HexCheck, KeepsHashAndTheHexDigitsOfTheFirstSevenCharacters) {
  struct {
    QString before;
    QString after;
  } const cases[] = {
      {u""_qs, u"#"_qs},
      {u"ff0000"_qs, u"#ff0000"_qs},
      {u"#ff0000ff"_qs, u"#ff0000"_qs},
      {u"#12 34-56"_qs, u"#1234"_qs},
      {u"1234567"_qs, u"#1234567"_qs},
      {u"#Ab"_qs, u"#Ab"_qs},
      {u"#0f00bfg"_qs, u"#0f00bf"_qs},  // a g typed at the end goes again
      {u"FF0000"_qs, u"#FF0000"_qs},    // case is kept
      {u"#0f-0bf"_qs, u"#0f0bf"_qs},
      {u"##"_qs, u"#"_qs},
      {u"#ｆｆ0"_qs, u"#0"_qs},
      {u"赤"_qs, u"#"_qs},
  };
  for (const auto& c : cases) EXPECT_EQ(HexCheck(c.before), c.after) << c.before.toStdString();
}

// After a pick in the colour dialog the texts are written from the buttons' colours.
TEST(ColourText, TwoLowerCaseDigitsPerChannel) {
  struct {
    ColourNumber colour;
    QString text;
  } const cases[] = {
      {18 + 256 * 10 + 65536 * 52, u"#120a34"_qs},
      {0, u"#000000"_qs},
      {kWhite, u"#ffffff"_qs},
      {0xBF000F, u"#0f00bf"_qs},
      {0x00FFF000, u"#00f0ff"_qs},
  };
  for (const auto& c : cases) EXPECT_EQ(colourText(c.colour), c.text) << c.colour;
}

TEST(ColourText, ReadsBackToTheSameColour) {
  for (ColourNumber c : {0u, 1u, 0x123456u, 0xBF000Fu, 0xFFFFFFu, 0x0A0B0Cu})
    EXPECT_EQ(ColorChange(colourText(c)), c) << c;
}

}  // namespace
