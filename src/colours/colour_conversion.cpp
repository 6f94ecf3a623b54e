/*
 * Stateless conversions between web-colour texts and colour numbers, with hexValue deciding for
 * both ColorChange and HexCheck what counts as a digit.
 */
#include "colours/colour_conversion.h"

namespace album {

namespace {

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<ColourNumber> ColorChange(QStringView webcolor) {
  const qsizetype n = std::min<qsizetype>(webcolor.size(), 7);
  if (n < 1) return std::nullopt;
  // "#F80" becomes 000F80, so red 0, green 15, blue 128, not the FF8800 of CSS shorthand.
  QString digits(7 - n, u'0');
  digits += webcolor.mid(1, n - 1);
  ColourNumber channels[3];
  for (int k = 0; k < 3; ++k) {
    const int high = hexValue(digits[2 * k]);
    const int low = hexValue(digits[2 * k + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[k] = ColourNumber(high * 16 + low);
  }
  return channels[0] + 256 * channels[1] + 65536 * channels[2];
}

std::optional<ColourNumber> colourByShortTextRule(QStringView webcolor) {
  // Without this a lone "#" would be padded to six zeros and give black.
  if (webcolor.size() < 2) return kWhite;
  return ColorChange(webcolor);
}

QString HexCheck(QStringView text) {
  QString out = QStringLiteral("#");
  // The "#" itself is no digit and drops out, so "#12G45" gives "#1245".
  for (QChar c : text.left(7))
    if (hexValue(c) >= 0) out += c;
  return out;
}

QString colourText(ColourNumber colour) {
  // Red is the lowest byte yet written first: 255 gives "#ff0000". Bits above the third byte are
  // dropped.
  return QStringLiteral("#%1%2%3")
      .arg(colour & 0xFF, 2, 16, QChar(u'0'))
      .arg((colour >> 8) & 0xFF, 2, 16, QChar(u'0'))
      .arg((colour >> 16) & 0xFF, 2, 16, QChar(u'0'));
}

}  // namespace album
