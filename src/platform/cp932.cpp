#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace album {

namespace {

// iconv descriptors are costly to open and not shareable between threads.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != iconv_t(-1)) iconv_close(cd);
  }
};

iconv_t decoder() {
  thread_local Converter c("UTF-16LE", "CP932");
  return c.cd;
}
iconv_t encoder() {
  thread_local Converter c("CP932", "UTF-16LE");
  return c.cd;
}

bool isAscii(QByteArrayView bytes) {
  for (char b : bytes)
    if (static_cast<unsigned char>(b) >= 0x80) return false;
  return true;
}

bool isAscii(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

}  // namespace

namespace {

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Decodes one run of bytes that starts no character inside another, through iconv; a byte that
// starts no valid character is kept as its escape and the run goes on after it.
void decodeRun(const char* data, size_t size, char16_t*& outp) {
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  char* out = reinterpret_cast<char*>(outp);
  size_t outLeft = size * 2;
  iconv_t cd = decoder();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: one byte never yields more than one unit
    *reinterpret_cast<char16_t*>(out) = char16_t(0xDC00 + static_cast<unsigned char>(*in));
    out += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  outp = reinterpret_cast<char16_t*>(out);
}

}  // namespace

QString decodeCp932(QByteArrayView bytes) {
  if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
  // ASCII bytes that trail no lead byte are characters of their own and are copied; only the
  // runs between them go through iconv, which is many times slower per byte. Splitting there
  // changes nothing: no character spans such a byte.
  QString out(bytes.size(), Qt::Uninitialized);
  char16_t* outp = reinterpret_cast<char16_t*>(out.data());
  char16_t* const start = outp;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    if (b[i] < 0x80) {
      *outp++ = b[i++];
      continue;
    }
    const qsizetype runStart = i;
    while (i < n && b[i] >= 0x80) i += isLeadByte(b[i]) ? 2 : 1;
    if (i > n) i = n;  // a lead byte cut off by the end
    decodeRun(bytes.data() + runStart, size_t(i - runStart), outp);
  }
  out.truncate(outp - start);
  return out;
}

namespace {

void appendReference(QByteArray& out, char32_t cp) {
  out += "&#x";
  out += QByteArray::number(uint(cp), 16).toUpper();
  out += ';';
}

// Encodes one run of non-ASCII units through iconv, appending to result.bytes (whose first
// `used` bytes are the output so far). An escaped stray byte goes back out as itself; any other
// character iconv refuses is one that code page 932 cannot hold.
void encodeRun(const char16_t* units, qsizetype size, Cp932Text& result) {
  QByteArray& out = result.bytes;
  qsizetype used = out.size();
  out.resize(used + size * 2 + 16);
  qsizetype pos = 0;
  iconv_t cd = encoder();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (pos < size) {
    char* in = const_cast<char*>(reinterpret_cast<const char*>(units + pos));
    size_t inLeft = size_t(size - pos) * 2;
    if (out.size() - used < 16) out.resize(out.size() * 2 + 16);
    char* outp = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    used = outp - out.data();
    pos = size - qsizetype(inLeft / 2);
    if (r != size_t(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    char16_t u = units[pos];
    char32_t cp = u;
    qsizetype width = 1;
    if (QChar::isHighSurrogate(u) && pos + 1 < size && QChar::isLowSurrogate(units[pos + 1])) {
      cp = QChar::surrogateToUcs4(u, units[pos + 1]);
      width = 2;
    }
    out.resize(used);
    if (u >= 0xDC80 && u <= 0xDCFF) {
      out += char(u - 0xDC00);
    } else {
      appendReference(out, cp);
      const QString ch = QString::fromUcs4(&cp, 1);
      if (!result.unencodable.contains(ch)) result.unencodable << ch;
    }
    used = out.size();
    pos += width;
  }
  out.resize(used);
}

}  // namespace

Cp932Text encodeCp932(QStringView text) {
  Cp932Text result;
  if (isAscii(text)) {
    result.bytes = text.toLatin1();
    return result;
  }
  // ASCII characters are their own bytes; only the runs between them go through iconv, which
  // is many times slower per character. No character of the code page spans an ASCII one.
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  result.bytes.reserve(n * 2);
  qsizetype i = 0;
  while (i < n) {
    if (units[i] < 0x80) {
      result.bytes += char(units[i++]);
      continue;
    }
    const qsizetype runStart = i;
    while (i < n && units[i] >= 0x80) ++i;
    encodeRun(units + runStart, i - runStart, result);
  }
  return result;
}

bool roundTripsCp932(QStringView text, const Cp932Text& encoded) {
  if (!encoded.complete()) return false;
  if (encoded.bytes.size() == text.size() && isAscii(text)) return true;
  return decodeCp932(encoded.bytes) == text;
}

bool roundTripsCp932(QStringView text) { return roundTripsCp932(text, encodeCp932(text)); }

qsizetype LenMbcs(QStringView text) { return encodeCp932(text).bytes.size(); }

}  // namespace album
