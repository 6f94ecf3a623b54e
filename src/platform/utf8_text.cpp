/*
 * Converts between UTF-8 bytes and UTF-16 text so that decoding and then encoding gives back the
 * same bytes. The decoder takes one well-formed sequence at a time and turns a byte that starts
 * none into a lone low surrogate; the encoder turns that surrogate back into the byte. This holds
 * only while both sides use the same offset, 0xDC00.
 */
#include "platform/utf8_text.h"

namespace album {

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed sequence at b[0..left), or 0 when the first byte starts none.
// Overlong forms, surrogates and code points above U+10FFFF are not well formed.
int sequenceLength(const unsigned char* b, qsizetype left, char32_t* cp) {
  const unsigned char c = b[0];
  int n;
  char32_t min;
  if (c < 0x80) {
    *cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2, min = 0x80, *cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    // E3 81 82 starts as 3, becomes 0xC1 after the second byte and 0x3042 after the third.
    n = 3, min = 0x800, *cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, min = 0x10000, *cp = c & 0x07;
  } else {
    return 0;
  }
  if (left < n) return 0;
  for (int i = 1; i < n; ++i) {
    if (!isContinuation(b[i])) return 0;
    *cp = (*cp << 6) | (b[i] & 0x3F);
  }
  // E0 80 80 passes the byte checks but gives 0, below min; ED A0 80 gives the surrogate 0xD800.
  if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return 0;
  return n;
}

bool isByteEscape(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

}  // namespace

QString decodeUtf8Escaped(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size());
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    char32_t cp;
    const int len = sequenceLength(b + i, n - i, &cp);
    if (len == 0) {
      // ASCII always has length 1, so only bytes from 0x80 up come here and the result stays
      // within isByteEscape's range.
      out += QChar(char16_t(0xDC00 + b[i]));
      ++i;
    } else if (cp >= 0x10000) {
      out += QChar(QChar::highSurrogate(cp));
      out += QChar(QChar::lowSurrogate(cp));
      i += len;
    } else {
      out += QChar(char16_t(cp));
      i += len;
    }
  }
  return out;
}

QByteArray encodeUtf8Escaped(QStringView text) {
  QByteArray out;
  out.reserve(text.size() * 3);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = text[i].unicode();
    char32_t cp = u;
    // Pairs are tested before escapes, since a real pair can end in the escape range: U+10080 is
    // D800 DC80.
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      cp = QChar::surrogateToUcs4(u, text[i + 1].unicode());
      ++i;
    } else if (isByteEscape(u)) {
      out += char(u - 0xDC00);
      continue;
    } else if (QChar::isSurrogate(u)) {
      cp = 0xFFFD;  // half of a pair on its own is no character; nothing can hold it
    }
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace album
