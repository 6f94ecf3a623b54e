// How the camera's settings read on a page: the numbers an EXIF header holds in the words
// photographers use, and nothing for a number no camera writes.
#include "platform/shot_facts.h"

#include <gtest/gtest.h>

using namespace album;

TEST(ShotFacts, NumbersAsPhotographersSayThem) {
  const struct {
    const char* label;
    QString (*format)(qint64, qint64);
    qint64 num, den;
    const char* expected;
  } cases[] = {
      {"a camera's fraction", exposureText, 1, 250, "1/250 s"},
      {"the same fraction unreduced", exposureText, 10, 2500, "1/250 s"},
      {"a third", exposureText, 1, 3, "1/3 s"},
      {"a time that is no fraction", exposureText, 4, 10, "0.4 s"},
      {"1/1.3 in tenths", exposureText, 10, 13, "0.8 s"},
      {"a long exposure", exposureText, 30, 1, "30 s"},
      {"a second and a bit", exposureText, 13, 10, "1.3 s"},
      {"no time", exposureText, 0, 1, ""},
      {"a zero denominator", exposureText, 1, 0, ""},
      {"below zero", exposureText, -1, 250, ""},
      {"a whole focal length", focalLengthText, 50, 1, "50 mm"},
      {"a phone's", focalLengthText, 6765, 1000, "6.8 mm"},
      {"a long lens", focalLengthText, 1200, 1, "1200 mm"},
      {"no lens at all", focalLengthText, 0, 1, ""},
      {"beyond any lens", focalLengthText, 1'000'000, 1, ""},
      {"an aperture in tenths", apertureText, 28, 10, "f/2.8"},
      {"a whole one", apertureText, 40, 10, "f/4"},
      {"from ten on, whole", apertureText, 11, 1, "f/11"},
      {"a phone's, rounded", apertureText, 178, 100, "f/1.8"},
      {"a zero denominator", apertureText, 1, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.format(c.num, c.den), QString::fromUtf8(c.expected));
  }
  EXPECT_EQ(isoText(200), "ISO 200");
  EXPECT_EQ(isoText(0), "");
  EXPECT_EQ(isoText(-5), "");
}

TEST(ShotFacts, CameraNameAndLine) {
  const struct {
    const char* make;
    const char* model;
    const char* expected;
  } cases[] = {
      {"Canon", "Canon EOS R6", "Canon EOS R6"},
      {"SONY", "ILCE-7M3", "SONY ILCE-7M3"},
      {"NIKON CORPORATION", "NIKON Z 6", "NIKON Z 6"},
      {"OLYMPUS CORPORATION", "E-M1", "OLYMPUS E-M1"},
      {"samsung", "SM-G991B", "samsung SM-G991B"},
      {"", "FERN-1", "FERN-1"},
      {"Apple", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(cameraName(c.make, c.model), QString::fromUtf8(c.expected));
  }
  ShotFacts shot;
  shot.focalLength = "50 mm";
  shot.iso = "ISO 200";
  EXPECT_EQ(shotLine("SONY ILCE-7M3", shot), QString("SONY ILCE-7M3・50 mm・ISO 200"));
  EXPECT_EQ(shotLine("", shot), QString("50 mm・ISO 200"));
  EXPECT_EQ(shotLine("", ShotFacts{}), QString());
}
