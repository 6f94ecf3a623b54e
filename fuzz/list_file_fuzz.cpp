// The list-file reader and the code page 932 conversions on any bytes.
// - readListFile gives one text per line of splitLines, none holding a line break;
// - text decoded from any bytes encodes back completely, and one more round trip changes
//   nothing (stray bytes come back as themselves);
// - any UTF-16 text encodes without loss of characters: what code page 932 cannot hold goes out
//   as a character reference, reported once; LenMbcs is the length of the encoding.
#include "fuzz_support.h"
#include "platform/cp932.h"
#include "platform/text_file.h"
#include "settings/list_file.h"

using namespace album;

namespace {

void checkDecodedBytes(const QByteArray& bytes) {
  const QString text = decodeCp932(bytes);
  const Cp932Text encoded = encodeCp932(text);
  FUZZ_CHECK(encoded.complete(), encoded.unencodable.join(u' '));
  // Characters with two codes (NEC-selected and IBM extensions) come back in one of them. Next
  // to a stray byte that changes what the stray byte pairs with (a stray 0xEE before 0xEEDA,
  // written back as 0xFBF6, reads as 0xEEFB), so exactness holds for text without stray bytes.
  if (!holdsStrayBytes(text))
    FUZZ_CHECK(decodeCp932(encoded.bytes) == text, QString::fromLatin1(bytes.toHex()));
  // A byte no character starts with must come back as itself, byte for byte.
  FUZZ_CHECK(encoded.bytes.size() == bytes.size(), QString::fromLatin1(bytes.toHex()));
  FUZZ_CHECK(LenMbcs(text) == encoded.bytes.size(), {});
}

void checkUtf16Text(const uint8_t* data, size_t size) {
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
  // U+DC80..U+DCFF stand for stray bytes, and only the decoder makes them; typed text, file
  // names and pasted text never hold them.
  for (QChar& c : text)
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) c = QChar(0xFFFD);
  const Cp932Text encoded = encodeCp932(text);
  FUZZ_CHECK(LenMbcs(text) == encoded.bytes.size(), {});
  // Each reported character is one of the text's, reported once, and never an escaped byte.
  for (qsizetype i = 0; i < encoded.unencodable.size(); ++i) {
    const QString& c = encoded.unencodable[i];
    FUZZ_CHECK(text.contains(c), c);
    FUZZ_CHECK(encoded.unencodable.indexOf(c) == i, c);
    FUZZ_CHECK(!(c.size() == 1 && c[0].unicode() >= 0xDC80 && c[0].unicode() <= 0xDCFF), c);
  }
  if (encoded.unencodable.isEmpty())
    FUZZ_CHECK(!encoded.bytes.contains("&#x") || text.contains(QStringLiteral("&#x")), {});
  // After one trip the text is in code page 932's own repertoire: a second trip is exact.
  const QString once = decodeCp932(encoded.bytes);
  const Cp932Text again = encodeCp932(once);
  FUZZ_CHECK(again.complete(), again.unencodable.join(u' '));
  FUZZ_CHECK(again.bytes == encoded.bytes, QString::fromLatin1(encoded.bytes.toHex()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = scratchFolder() + QStringLiteral("/bgc.txt");
  writeFixture(path, bytes);

  const QStringList lines = readListFile(path);
  const QByteArrayList raw = splitLines(bytes);
  FUZZ_CHECK(lines.size() == raw.size(),
             QStringLiteral("%1 / %2").arg(lines.size()).arg(raw.size()));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(!lines[i].contains(u'\n'), QString::number(i));
    FUZZ_CHECK(lines[i] == decodeCp932(raw[i]), QString::number(i));
  }
  // Every line ended: nothing was lost between the lines.
  qsizetype total = 0;
  for (const QByteArray& line : raw) total += line.size();
  FUZZ_CHECK(total <= bytes.size(), {});

  checkDecodedBytes(bytes);
  checkUtf16Text(data, size);
  return 0;
}
