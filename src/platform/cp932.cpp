#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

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

QString decodeCp932(QByteArrayView bytes) {
  if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
  QString out(bytes.size(), Qt::Uninitialized);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* start = reinterpret_cast<char*>(out.data());
  char* outp = start;
  size_t outLeft = size_t(bytes.size()) * 2;
  iconv_t cd = decoder();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outp, &outLeft) != size_t(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: one byte never yields more than one unit
    // A byte that starts no valid character: keep it as an escape and go on after it.
    const char16_t escaped = char16_t(0xDC00 + static_cast<unsigned char>(*in));
    *reinterpret_cast<char16_t*>(outp) = escaped;
    outp += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  out.truncate((outp - start) / 2);
  return out;
}

namespace {

void appendReference(QByteArray& out, char32_t cp) {
  out += "&#x";
  out += QByteArray::number(uint(cp), 16).toUpper();
  out += ';';
}

}  // namespace

Cp932Text encodeCp932(QStringView text) {
  Cp932Text result;
  if (isAscii(text)) {
    result.bytes = text.toLatin1();
    return result;
  }
  QByteArray& out = result.bytes;
  out.resize(text.size() * 2 + 16);
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  qsizetype pos = 0;
  qsizetype used = 0;
  iconv_t cd = encoder();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (pos < text.size()) {
    char* in = const_cast<char*>(reinterpret_cast<const char*>(units + pos));
    size_t inLeft = size_t(text.size() - pos) * 2;
    if (out.size() - used < 16) out.resize(out.size() * 2 + 16);
    char* outp = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    used = outp - out.data();
    pos = text.size() - qsizetype(inLeft / 2);
    if (r != size_t(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // An escaped stray byte goes back out as itself; any other character is one that code page
    // 932 cannot hold.
    char16_t u = units[pos];
    char32_t cp = u;
    qsizetype width = 1;
    if (QChar::isHighSurrogate(u) && pos + 1 < text.size() && QChar::isLowSurrogate(units[pos + 1])) {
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
  return result;
}

qsizetype LenMbcs(QStringView text) { return encodeCp932(text).bytes.size(); }
