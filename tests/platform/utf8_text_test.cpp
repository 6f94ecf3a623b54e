// UTF-8 that keeps every byte: well-formed text decodes as UTF-8, every other byte as its escape,
// and both encode back to exactly the bytes read.
#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

TEST(Utf8Escaped, DecodesAndEncodesBackByteForByte) {
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"ascii", "freeB=a", u"freeB=a"_qs},
      {"japanese_and_emoji", u"港の朝😀ü〜"_qs.toUtf8(), u"港の朝😀ü〜"_qs},
      {"lone_lead", "a\xE3\x80", QString(u'a') + QChar(0xDCE3) + QChar(0xDC80)},
      {"overlong_slash", "\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
      {"surrogate_code_point", "\xED\xA0\x80",
       QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)},
      {"above_unicode", "\xF4\x90\x80\x80",
       QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
      {"cp932_bytes", "\x8a\x43", QString(QChar(0xDC8A)) + u'C'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeUtf8Escaped(c.bytes), c.text);
    EXPECT_EQ(encodeUtf8Escaped(c.text), c.bytes);
  }
}

}  // namespace
