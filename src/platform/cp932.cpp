#include "platform/cp932.h"

#include <iconv.h>

#include <atomic>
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
      // As the units stand: fromUcs4 would take U+FEFF for a byte-order mark and drop it.
      const QString ch(reinterpret_cast<const QChar*>(units + pos), width);
      if (!result.unencodable.contains(ch)) result.unencodable << ch;
    }
    used = out.size();
    pos += width;
  }
  out.resize(used);
}

// The bytes of each character of the basic plane, learnt from iconv the first time it is met:
// a page of thousands of cells repeats the same few characters, and iconv costs a call per
// run. Zero is not learnt yet; one byte b is b, two bytes are (lead << 8) | trail. The code
// page holds no character as a zero byte after ASCII, and maps each character on its own.
constexpr quint32 kNotKnown = 0xFFFFFFFF;  // not learnt, or not in the code page
std::atomic<quint32> g_learnt[0x10000];

quint32 knownBytes(char16_t u) {
  quint32 known = g_learnt[u].load(std::memory_order_relaxed);
  if (known != 0) return known;
  Cp932Text one;
  encodeRun(&u, 1, one);
  const QByteArray& b = one.bytes;
  if (!one.complete() || b.isEmpty() || b.size() > 2 || b[0] == 0)
    known = kNotKnown;
  else if (b.size() == 1)
    known = quint8(b[0]);
  else
    known = quint32(quint8(b[0])) << 8 | quint8(b[1]);
  g_learnt[u].store(known, std::memory_order_relaxed);
  return known;
}

// Appends the bytes of text to result, characters the code page lacks reported.
void encodeInto(QStringView text, Cp932Text& result) {
  // ASCII characters are their own bytes; only the runs between them go through iconv, which
  // is many times slower per character. No character of the code page spans an ASCII one.
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    // A run of ASCII goes in at once: a page of megabytes is mostly ASCII, and a byte appended
    // at a time costs a size check each.
    qsizetype runStart = i;
    while (i < n && units[i] < 0x80) ++i;
    if (i > runStart) {
      const qsizetype at = result.bytes.size();
      result.bytes.resize(at + (i - runStart));
      char* out = result.bytes.data() + at;
      for (qsizetype k = runStart; k < i; ++k) *out++ = char(units[k]);
    }
    for (; i < n && units[i] >= 0x80; ++i) {
      const quint32 known = QChar::isSurrogate(units[i]) ? kNotKnown : knownBytes(units[i]);
      if (known == kNotKnown) {
        // Pairs, stray bytes and characters the code page lacks: iconv's way, one at a time.
        const qsizetype width = QChar::isHighSurrogate(units[i]) && i + 1 < n &&
                                        QChar::isLowSurrogate(units[i + 1])
                                    ? 2
                                    : 1;
        encodeRun(units + i, width, result);
        i += width - 1;
      } else if (known >> 8) {
        result.bytes += char(known >> 8);
        result.bytes += char(known & 0xFF);
      } else {
        result.bytes += char(known);
      }
    }
  }
}

}  // namespace

Cp932Text encodeCp932(QStringView text) {
  Cp932Text result;
  if (isAscii(text)) {
    result.bytes = text.toLatin1();
    return result;
  }
  result.bytes.reserve(text.size() * 2);
  encodeInto(text, result);
  return result;
}

void appendCp932(QByteArray& out, QStringView text) {
  Cp932Text appended;
  appended.bytes = std::move(out);
  encodeInto(text, appended);
  out = std::move(appended.bytes);
}

bool roundTripsCp932(QStringView text, const Cp932Text& encoded) {
  if (!encoded.complete()) return false;
  if (encoded.bytes.size() == text.size() && isAscii(text)) return true;
  return decodeCp932(encoded.bytes) == text;
}

bool roundTripsCp932(QStringView text) { return roundTripsCp932(text, encodeCp932(text)); }

qsizetype LenMbcs(QStringView text) { return encodeCp932(text).bytes.size(); }

}  // namespace album
