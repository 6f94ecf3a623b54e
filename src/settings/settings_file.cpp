#include "settings/settings_file.h"

#include <cmath>

#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"

const QString kOverwriteQuestion =
    QStringLiteral("同名のFRN設定ファイルがあります。\rファイルを上書きしますか？");

namespace {

constexpr int kKeyLengths[15] = {6, 6, 11, 9, 4, 5, 6, 7, 4, 5, 13, 15, 14, 10, 9};
const char* const kKeys[15] = {
    "freeB=",        "freeA=",          "FileHeader=",    "FilePath=",  "Top=",
    "Left=",         "Width=",          "Height=",        "BGC=",       "TxtC=",
    "TemplatePath=", "ThumbnailCount=", "PartsLocation=", "ReturnURL=", "SaveFlag="};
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
QString decodeSettingsText(QByteArrayView bytes) {
  if (bytes.startsWith(kUtf8Mark)) return decodeUtf8Escaped(bytes.sliced(3));
  return decodeCp932(bytes);
}

// Reads lines one by one and stops at the end of the file: past it, no line comes. Lines split
// as splitLines() splits them (LF ends a line, a CR before it belongs to the ending). The file
// is decoded whole: CR and LF are never trail bytes in code page 932, so splitting the text
// finds exactly the line ends of the bytes, at a fraction of the cost of decoding line by line.
class LineSource {
 public:
  explicit LineSource(const QByteArray& bytes) : m_text(decodeSettingsText(bytes)) {}
  bool next(QString* line) {
    if (m_pos >= m_text.size()) return false;
    const qsizetype lf = m_text.indexOf(u'\n', m_pos);
    const qsizetype end = lf < 0 ? m_text.size() : lf;
    qsizetype stop = end;
    if (lf >= 0 && stop > m_pos && m_text[stop - 1] == u'\r') --stop;
    *line = m_text.mid(m_pos, stop - m_pos);
    m_pos = end + 1;
    return true;
  }

 private:
  QString m_text;
  qsizetype m_pos = 0;
};

// The value of a keyed line: the text after its first K characters; nothing when shorter.
bool valueOf(LineSource& in, int K, QString* value) {
  QString line;
  if (!in.next(&line) || line.size() < K) return false;
  *value = textFromLine(line.mid(K));
  return true;
}

void readFloat(LineSource& in, int K, float* target) {
  QString value;
  if (!valueOf(in, K, &value)) return;
  bool ok = false;
  const float v = value.trimmed().toFloat(&ok);
  if (ok && std::isfinite(v)) *target = v;
}

void readRowWidth(LineSource& in, int K, Settings& settings) {
  QString value;
  const bool read = valueOf(in, K, &value);
  const double v = read ? leadingNumber(value) : 0;
  if (read && v >= 1 && v <= kLargestRowWidth && v == std::floor(v))
    settings.ThumbnailCount = int(v);
  else if (read && settings.ThumbnailCount < 1)
    settings.ThumbnailCount = 2;
}

bool acceptedName(const QString& path) {
  return GetFileName(path) == u"frn.ini" || GetExtensionName(path) == u"frn";
}

}  // namespace

QString twipsText(float value) {
  if (value == std::floor(value) && std::fabs(value) < 1e9f) return QString::number(qint64(value));
  return QString::number(value, 'g', 7);
}

ReadResult ReadFile(const QString& path, Settings& settings, FormFields& fields, ImageList& list) {
  ReadResult result;
  result.accepted = acceptedName(path);
  std::optional<QByteArray> bytes;
  if (result.accepted) bytes = readFileBytes(path, &result.error);
  result.opened = bytes.has_value();
  if (result.opened) {
    LineSource in(*bytes);
    QString* texts[] = {&fields.cmbFree1, &fields.cmbFree2, &fields.Text2, &fields.txtFilePath};
    for (int i = 0; i < 4; ++i) valueOf(in, kKeyLengths[i], texts[i]);
    float* numbers[] = {&fields.Top, &fields.Left, &fields.Width, &fields.Height};
    for (int i = 0; i < 4; ++i) readFloat(in, kKeyLengths[4 + i], numbers[i]);
    valueOf(in, kKeyLengths[8], &fields.cmbBGC);
    valueOf(in, kKeyLengths[9], &fields.cmbTC);
    valueOf(in, kKeyLengths[10], &settings.TemplatePath);
    readRowWidth(in, kKeyLengths[11], settings);
    valueOf(in, kKeyLengths[12], &settings.PartsLocation);
    valueOf(in, kKeyLengths[13], &settings.ReturnURL);
    valueOf(in, kKeyLengths[14], &settings.SaveFlag);

    QString line;
    in.next(&line);  // "--filelist", not compared
    QStringList entries;
    while (in.next(&line) && line != u"--filelistend") entries << textFromLine(line);
    list.assign(std::move(entries));

    valueOf(in, 8, &settings.HVCheck);
    if (settings.HVCheck.isEmpty()) settings.HVCheck = QStringLiteral("name");
    valueOf(in, 8, &settings.RefreshFlag);
    if (settings.RefreshFlag.isEmpty()) settings.RefreshFlag = QStringLiteral("1");
    ReForm(list, settings.rowWidth());
  }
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
      fields.cmbFree1,
      fields.cmbFree2,
      fields.Text2,
      fields.txtFilePath,
      twipsText(fields.Top),
      twipsText(fields.Left),
      twipsText(fields.Width),
      twipsText(fields.Height),
      fields.cmbBGC,
      fields.cmbTC,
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
  addLine("--filelist", {});
  for (const QString& entry : list.entries())
    if (entry != ImageList::kSeparator) addLine("", entry);
  addLine("--filelistend", {});
  addLine("HVCheck=", settings.HVCheck);
  addLine("Refresh=", settings.RefreshFlag);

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
