// The colour clean-up and conversion on any text: the clean-up always gives a text the
// conversion takes, numbers stay within 24 bits, and a colour written as text converts back
// to itself.
#include "colours/colour_conversion.h"
#include "fuzz_support.h"

using namespace album;

namespace {

bool isHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

void checkText(const QString& text) {
  const QString clean = HexCheck(text);
  FUZZ_CHECK(clean.startsWith(u'#') && clean.size() <= 8, clean);
  for (qsizetype i = 1; i < clean.size(); ++i) FUZZ_CHECK(isHexDigit(clean[i]), clean);
  // Every cleaned text converts (the window relies on it after each change).
  const std::optional<ColourNumber> cleaned = ColorChange(clean);
  FUZZ_CHECK(cleaned.has_value(), clean);
  FUZZ_CHECK(*cleaned <= kWhite, clean);
  const std::optional<ColourNumber> byRule = colourByShortTextRule(clean);
  FUZZ_CHECK(byRule.has_value(), clean);
  if (clean.size() < 2) FUZZ_CHECK(*byRule == kWhite, clean);

  // Whatever the text, conversion either fails or stays within 24 bits; never throws.
  if (const std::optional<ColourNumber> raw = ColorChange(text)) FUZZ_CHECK(*raw <= kWhite, text);
  if (const std::optional<ColourNumber> raw = colourByShortTextRule(text))
    FUZZ_CHECK(*raw <= kWhite, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  checkText(QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2)));

  // A colour number to text and back is exact.
  if (size >= 3) {
    const ColourNumber n =
        ColourNumber(data[0]) | ColourNumber(data[1]) << 8 | ColourNumber(data[2]) << 16;
    const QString text = colourText(n);
    FUZZ_CHECK(text.size() == 7 && text == text.toLower(), text);
    FUZZ_CHECK(ColorChange(text) == n, text);
    FUZZ_CHECK(HexCheck(text) == text, text);
  }
  return 0;
}
