// Web-colour texts ("#" and hexadecimal digits) and colour numbers (red in the lowest byte,
// green in the middle, blue in the highest: red + 256 * green + 65536 * blue). The texts are
// what the settings and the pages keep; the numbers are what the colour buttons show.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace album {

using ColourNumber = std::uint32_t;
constexpr ColourNumber kWhite = 0xFFFFFF;

// The six digits are 7 - n zeros and characters 2..n of the text (n = its length, at most 7):
// the first character is passed over, a short text is padded on the left, a seventh digit is
// ignored. Nothing when a digit read is no hexadecimal digit, or the text is empty.
std::optional<ColourNumber> ColorChange(QStringView webcolor);

// The short-text rule: a text of fewer than 2 characters gives white, any other ColorChange of
// it. Nothing when the text does not convert.
std::optional<ColourNumber> colourByShortTextRule(QStringView webcolor);

// The clean-up of a typed text: "#" followed by those of its first seven characters that are
// ASCII hexadecimal digits, in order and case unchanged; "#" alone for an empty text.
QString HexCheck(QStringView text);

// "#" and red, green, blue as two lower-case hexadecimal digits each.
QString colourText(ColourNumber colour);

}  // namespace album
