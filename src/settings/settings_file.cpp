#include "settings/settings_file.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "imagelist/entry_names.h"
#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "platform/path_names.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "settings/album_file_names.h"
#include "settings/settings_log.h"

namespace album {

const QString kOverwriteQuestion =
    QStringLiteral("同名のFRN設定ファイルがあります。\rファイルを上書きしますか？");

namespace {

const char* const kKeys[15] = {
    "freeB=",        "freeA=",          "FileHeader=",    "FilePath=",  "Top=",
    "Left=",         "Width=",          "Height=",        "BGC=",       "TxtC=",
    "TemplatePath=", "ThumbnailCount=", "PartsLocation=", "ReturnURL=", "SaveFlag="};
const char* const kListStart = "--filelist";
const char* const kListEnd = "--filelistend";  // kListEndLine, in the form of the keys
const char* const kHVCheckKey = "HVCheck=";
const char* const kRefreshKey = "Refresh=";
constexpr char kLineBreakInLine = '\x0B';
// A hand-made file may ask for any row width; the options dialog offers 1 to 9. Beyond this
// bound every completion of the last row would fill the list with dummy entries by the
// thousand, so such a value is not taken.
constexpr int kLargestRowWidth = 100;

// A text holding line breaks (a comment of several lines, or a field a user pasted several
// lines into) would stand on several lines of the file and shift every line after it to the
// wrong field. Each break (CR LF, CR or LF) is written as the byte 0x0B and read back as LF.
QString textFromLine(QString line) {
  line.replace(QChar(kLineBreakInLine), QChar(u'\n'));
  return line;
}

QString lineFromText(QString text) {
  if (!text.contains(u'\r') && !text.contains(u'\n')) return text;
  text.replace(QStringLiteral("\r\n"), QString(QChar(kLineBreakInLine)));
  text.replace(QChar(u'\r'), QChar(kLineBreakInLine));
  text.replace(QChar(u'\n'), QChar(kLineBreakInLine));
  return text;
}

// A file that begins with the UTF-8 byte-order mark is UTF-8 (written so because some text of it
// would not come back from code page 932); any other is code page 932, as the format always was.
// Further marks after the first (a file some tool saved again with its own) are no text: kept,
// they would stand in the first value and grow it by a character on every save.
QString decodeSettingsText(QByteArrayView bytes) {
  if (!bytes.startsWith(kUtf8Mark)) return decodeCp932(bytes);
  QString text = decodeUtf8Escaped(bytes.sliced(3));
  qsizetype marks = 0;
  while (marks < text.size() && text[marks] == QChar(0xFEFF)) ++marks;
  return text.remove(0, marks);
}

// Whether NUL bytes stand at every other place, as UTF-16 puts one beside each Latin letter (and
// the keys are Latin letters).
bool looksLikeUtf16(QByteArrayView bytes) {
  qsizetype nuls[2] = {0, 0};
  for (qsizetype i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') ++nuls[i % 2];
  const qsizetype most = qMax(nuls[0], nuls[1]);
  return most >= bytes.size() / 8 && most >= 4 * qMin(nuls[0], nuls[1]);
}

// The header's lines as bytes: the fifteen lines before the list, without their line ends.
std::vector<QByteArrayView> headerLines(QByteArrayView bytes) {
  if (bytes.startsWith(kUtf8Mark)) bytes = bytes.sliced(3);
  std::vector<QByteArrayView> lines;
  while (lines.size() < std::size(kKeys) && !bytes.isEmpty()) {
    const auto* end = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
    const qsizetype length = end ? end - bytes.data() : bytes.size();
    QByteArrayView line = bytes.first(length);
    if (line.endsWith('\r')) line.chop(1);
    lines.push_back(line);
    bytes = bytes.sliced(end ? length + 1 : length);
  }
  return lines;
}

// What makes bytes no settings text, in words for the user; empty when the reader can take them.
// Lines that end in CR alone would make one long first value and an empty list: read anyway,
// such a file would fill the fields with nonsense and the user would hear of it only through
// what the nonsense does later. Code page 932 and UTF-8 hold no NUL byte either; in a header
// that is a project's (some line starts with its key), a NUL would cut a folder or file name
// short. A NUL elsewhere is left to the reader: in an entry it names no file and that entry
// alone gets no page, and a file whose header has no key (a picture) is no project file at all.
QString formFault(QByteArrayView bytes) {
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
      (bytes.contains('\0') && looksLikeUtf16(bytes)))
    return QStringLiteral("この文字コードのファイルは読めません (UTF-16)");
  if (bytes.contains('\r') && !bytes.contains('\n'))
    return QStringLiteral("改行がCR LFではありません (CR だけです)");
  const std::vector<QByteArrayView> header = headerLines(bytes);
  bool keyed = false, nul = false;
  for (size_t i = 0; i < header.size(); ++i) {
    keyed = keyed || header[i].startsWith(kKeys[i]);
    nul = nul || header[i].contains('\0');
  }
  if (keyed && nul) return QStringLiteral("ファイルの先頭の設定に NUL 文字が含まれています");
  return {};
}

// Reads the file's lines one by one and stops at the end of the file: past it, no line comes.
// The file is decoded whole: CR and LF are never trail bytes in code page 932, so cutting the
// text finds exactly the line ends of the bytes, at a fraction of the cost of decoding line by
// line.
class LineSource {
 public:
  explicit LineSource(const QByteArray& bytes)
      : m_text(decodeSettingsText(bytes)), m_lines(m_text) {}
  bool next(QString* line) {
    const std::optional<QStringView> view = m_lines.next();
    if (view) *line = view->toString();
    return view.has_value();
  }
  // Notes whether a line read starts with the key its place expects.
  void noteKey(const QString& line, const char* key) {
    if (line.startsWith(QLatin1String(key))) m_keyed = true;
  }
  bool keyed() const { return m_keyed; }

 private:
  QString m_text;  // before m_lines, which reads it
  LineReader<QStringView> m_lines;
  bool m_keyed = false;
};

// The value of a keyed line: the text after the key's length (the key itself is not compared);
// nothing when the line is shorter.
bool valueOf(LineSource& in, const char* key, QString* value) {
  const qsizetype K = qsizetype(qstrlen(key));
  QString line;
  if (!in.next(&line)) return false;
  in.noteKey(line, key);
  if (line.size() < K) return false;
  *value = textFromLine(line.mid(K));
  return true;
}

void readFloat(LineSource& in, const char* key, float* target) {
  QString value;
  if (!valueOf(in, key, &value)) return;
  bool ok = false;
  const float v = value.trimmed().toFloat(&ok);
  if (ok && std::isfinite(v)) *target = v;
}

void readRowWidth(LineSource& in, const char* key, Settings& settings) {
  QString value;
  const bool read = valueOf(in, key, &value);
  const double v = read ? leadingNumber(value) : 0;
  if (read && v >= 1 && v <= kLargestRowWidth && v == std::floor(v))
    settings.ThumbnailCount = int(v);
  else if (read && settings.ThumbnailCount < 1)
    settings.ThumbnailCount = 2;
}

bool acceptedName(const QString& path) {
  return GetFileName(path) == settingsFileName() || hasProjectFileExtension(path);
}

}  // namespace

QString twipsText(float value) {
  if (value == std::floor(value) && std::fabs(value) < 1e9f) return QString::number(qint64(value));
  return QString::number(value, 'g', 7);
}

QString HVCheckText(LandscapeTest test) {
  return test == LandscapeTest::ByName ? QStringLiteral("name") : QStringLiteral("size");
}

LandscapeTest HVCheckFromText(QStringView text) {
  return text.isEmpty() || text == u"name" ? LandscapeTest::ByName : LandscapeTest::BySize;
}

ReadResult ReadFile(const QString& path, Settings& settings, FormFields& fields, ImageList& list) {
  ReadResult result;
  result.accepted = acceptedName(path);
  std::optional<QByteArray> bytes;
  if (result.accepted) bytes = readFileBytes(path, &result.error);
  if (bytes) {
    const QString fault = formFault(*bytes);
    if (!fault.isEmpty()) {
      result.error = Status::Error(StatusKind::BadData, path, fault);
      bytes.reset();
    }
  }
  result.opened = bytes.has_value();
  if (result.opened) {
    LineSource in(*bytes);
    QString* texts[] = {&fields.freeSearch, &fields.freeReplacement, &fields.header, &fields.outputFolder};
    for (int i = 0; i < 4; ++i) valueOf(in, kKeys[i], texts[i]);
    float* numbers[] = {&fields.Top, &fields.Left, &fields.Width, &fields.Height};
    for (int i = 0; i < 4; ++i) readFloat(in, kKeys[4 + i], numbers[i]);
    valueOf(in, kKeys[8], &fields.backgroundColour);
    valueOf(in, kKeys[9], &fields.textColour);
    valueOf(in, kKeys[10], &settings.TemplatePath);
    readRowWidth(in, kKeys[11], settings);
    valueOf(in, kKeys[12], &settings.PartsLocation);
    valueOf(in, kKeys[13], &settings.ReturnURL);
    valueOf(in, kKeys[14], &settings.SaveFlag);

    QString line;
    if (in.next(&line)) in.noteKey(line, kListStart);  // not compared otherwise
    QStringList entries;
    while (in.next(&line) && line != QLatin1String(kListEnd)) entries << textFromLine(line);
    list.assign(std::move(entries));

    QString hvCheck;
    if (valueOf(in, kHVCheckKey, &hvCheck)) settings.HVCheck = HVCheckFromText(hvCheck);
    valueOf(in, kRefreshKey, &settings.RefreshFlag);
    if (settings.RefreshFlag.isEmpty()) settings.RefreshFlag = QStringLiteral("1");
    // The answers belong to the file read: one that keeps none has all of them open.
    QStringList rest;
    while (in.next(&line)) rest << line;
    settings.answers = answersOfLines(rest);
    ReForm(list, settings.rowWidth());
    result.recognised = in.keyed();
  }
  if (!result.opened && result.accepted)
    qCWarning(lcSettings).noquote() << "not read:" << result.error.path << "-"
                                    << kindName(result.error.kind) << "-" << result.error.reason;
  GetFilelist(list);
  return result;
}

SaveResult SaveFile(const QString& path, const Settings& settings, const FormFields& fields,
                    const ImageList& list, Prompt& prompt) {
  SaveResult result;
  if (FileExists(path) && !prompt.askYesNo(kOverwriteQuestion)) {
    result.outcome = SaveResult::Declined;
    return result;
  }
  const QString values[15] = {
      fields.freeSearch,
      fields.freeReplacement,
      fields.header,
      fields.outputFolder,
      twipsText(fields.Top),
      twipsText(fields.Left),
      twipsText(fields.Width),
      twipsText(fields.Height),
      fields.backgroundColour,
      fields.textColour,
      settings.TemplatePath,
      settings.ThumbnailCount > 0 ? QString::number(settings.ThumbnailCount) : QString(),
      settings.PartsLocation,
      settings.ReturnURL,
      settings.SaveFlag};

  // Each line as text first: the file is code page 932 as long as every line comes back from it
  // unchanged, and UTF-8 as a whole otherwise, so that nothing typed is ever lost.
  QStringList lines;
  lines.reserve(list.count() + 20);
  QList<int> keyLengths;  // of each line, to name a field by its key
  keyLengths.reserve(list.count() + 20);
  auto addLine = [&](const char* key, const QString& text) {
    lines << QLatin1String(key) + lineFromText(text);
    keyLengths << int(qstrlen(key));
  };
  for (int i = 0; i < 15; ++i) addLine(kKeys[i], values[i]);
  addLine(kListStart, {});
  for (const QString& entry : list.entries()) {
    if (entry == ImageList::kSeparator) continue;
    // The last guard of the list: a line that would end it early or split into others is never
    // written as it is.
    const QString carried = carriedEntry(entry);
    if (carried != entry)
      result.carriedEntries << visibleName(entry) + QStringLiteral(" → ") + carried;
    addLine("", carried);
  }
  addLine(kListEnd, {});
  addLine(kHVCheckKey, HVCheckText(settings.HVCheck));
  addLine(kRefreshKey, settings.RefreshFlag);
  for (const QString& answer : answerLines(settings.answers)) addLine("", answer);

  QByteArray out;
  out.reserve(64 * lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const Cp932Text encoded = encodeCp932(lines[i]);
    if (!roundTripsCp932(lines[i], encoded))
      result.unicodeTexts << lines[i].left(keyLengths[i]) +
                                 textFromLine(lines[i].mid(keyLengths[i]));
    out += encoded.bytes;
    out += "\r\n";
  }
  if (!result.unicodeTexts.isEmpty()) {
    out = kUtf8Mark;
    for (const QString& line : lines) {
      out += encodeUtf8Escaped(line);
      out += "\r\n";
    }
  }

  result.error = writeFileAtomic(path, out, WriteMode::Always, Durability::Synced);
  if (!result.error.ok) result.outcome = SaveResult::Failed;
  return result;
}

}  // namespace album
