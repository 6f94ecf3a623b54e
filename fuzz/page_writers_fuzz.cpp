// The page writers and the generation run on random templates, random lists and random field
// texts. The input is cut at the byte 0x1E into parts:
//   0 control bytes: row width, flags (see below)
//   1-8 the eight templates (temp-image, temp-index, temp-listheader, temp-listparts1..3,
//       temp-listspacer, temp-listfooter), code page 932 bytes as they lie in the folder
//   9 the list, one entry a line
//   10-16 header, free search text, its replacement, background and text colour, parts
//       location, return address
//   17 a template folder name (used when the flags say so)
// What must hold whatever the input:
//   - nothing outside the output folder is created, changed or removed (the templates included);
//   - each file in the output folder is a page or the project file the run meant to write;
//   - a run stopped at a check changes no file and no entry;
//   - a run that reached its end leaves the list in complete rows, and when it reports no
//     failure the list page on disk is exactly the page text built from the same list;
//   - the project file it saved reads back to the same list and fields;
//   - a name that needs marking stays in its place: the image page with the fuzzed names has
//     the shape a browser's tokenizer sees with a stand-in in their stead (tags, attributes,
//     comments, scheme addresses), whose tokens are the marked name "%" where the fuzzed name's
//     are marked and the same plain page name where theirs is plain (see standIn).
#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

#include "fuzz_support.h"
#include "generate/generation_run.h"
#include "generate/image_page.h"
#include "generate/list_page.h"
#include "generate/markup_scanner.h"
#include "generate/page_context.h"
#include "generate/page_names.h"
#include "generate/template_set.h"
#include "imagelist/entry_names.h"
#include "imagelist/image_list.h"
#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "platform/path_names.h"
#include "settings/settings_file.h"

using namespace album;

namespace {

enum Flag : uint8_t {
  kUtf8Texts = 1,  // field texts and entries as UTF-8 (may hold what code page 932 cannot)
  kSave = 2,       // SaveFlag 1
  kAnswerYes = 4,  // the overwrite question answered Yes
  kFuzzedTemplateName = 8,
  kNoReForm = 16,         // hand the run a list that was never laid out in rows
  kSlashOnOutput = 32,    // the output folder written with a trailing "/"
  kMissingTemplate = 64,  // one template file left out (chosen by the row-width byte)
  kSecondRun = 128,       // run twice: the second run meets the pages of the first
};

const QString kTemplateNames[8] = {kImageTemplate,      kIndexTemplate,      kListHeaderTemplate,
                                   kListParts1Template, kListParts2Template, kListParts3Template,
                                   kListSpacerTemplate, kListFooterTemplate};

class FixedClock : public Clock {
 public:
  QString timeOfDay() override { return QStringLiteral("12:00:00"); }
};

// What a text is once written into a project file and read back: itself, with every line
// break as LF.
QString readBackForm(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  text.replace(QChar(0x0B), u'\n');
  return text;
}

// A list once written and read back: each entry as above, after the writer put a name the file
// cannot keep (a line break or NUL in it, the list's end line) in the form it can.
QStringList readBackForm(const QStringList& entries) {
  QStringList out;
  for (const QString& e : entries)
    out << (e == ImageList::kSeparator ? e : readBackForm(carriedEntry(e)));
  return out;
}

// Where two lists part, for the report of a failed check.
QString firstDifference(const QStringList& wrote, const QStringList& read) {
  for (qsizetype i = 0; i < std::max(wrote.size(), read.size()); ++i) {
    const QString w = i < wrote.size() ? wrote[i] : QStringLiteral("(none)");
    const QString r = i < read.size() ? read[i] : QStringLiteral("(none)");
    if (w != r)
      return QStringLiteral("entry %1 of %2/%3: wrote \"%4\", read \"%5\"")
          .arg(i)
          .arg(wrote.size())
          .arg(read.size())
          .arg(w, r);
  }
  return {};
}

bool inRowForm(const ImageList& list, int T) {
  if (list.count() % (T + 1) != T) return false;
  for (int i = 0; i < list.count(); ++i)
    if ((list.entry(i) == ImageList::kSeparator) != ((i + 1) % (T + 1) == 0)) return false;
  return true;
}

// A name as the file system gives it back: a byte that is no code page 932 (held as a lone
// surrogate) cannot be written as itself in a UTF-8 file name.
QString asStored(const QString& name) { return QFile::decodeName(QFile::encodeName(name)); }

// The names the run may put into the output folder.
QSet<QString> expectedNames(const ImageList& list, const QString& header) {
  QSet<QString> names{asStored(header + QStringLiteral("-index.html")),
                      asStored(header + QStringLiteral("-list.html")),
                      asStored(header + QStringLiteral(".frn"))};
  for (const QString& entry : list.entries())
    names << asStored(GetBaseName(GetFN(entry)) + QStringLiteral(".html"));
  return names;
}

// The name that stands in for a marked picture name in the page the fuzzed one is held against:
// "%", unless the picture's page name (PPPPPP, NNNNNN: the name without its extension) is plain.
// A plain name goes into every page verbatim, as it always did, and where the template puts it
// in a tag's name or among its attributes it spells what it spells ("<pPPPPPP" with the page
// "album" before it is "<palbum"), exactly as for a picture named "album.jpg": that is the
// template's doing, not a name out of its place. So the stand-in keeps that page name and only
// its extension is marked: "album.%" for "album.css&x".
QString standIn(const QString& name) {
  const QString plain = QStringLiteral("%");
  if (name == plain) return plain;
  const QString page = GetBaseName(name);
  if (nameValue(page) != page) return plain;
  const QString kept = page + QStringLiteral(".%");
  FUZZ_CHECK(GetBaseName(kept) == page, kept);  // the stand-in's tokens are the ones meant
  return kept;
}

void checkNamesKeepTheirPlace(const QString& templateFolder, const Settings& settings,
                              const FormFields& fields, const ImageList& list) {
  PageValues values = PageValues::from(settings, fields);
  values.freeSearch.clear();  // the user's own free text may hold markup on purpose
  const QString plain = QStringLiteral("%");
  auto marked = [&](const QString& name) { return nameValue(name) != name ? name : plain; };
  QStringList names;
  for (const QString& entry : list.entries())
    if (entry != ImageList::kSeparator && names.size() < 3) names << marked(GetFN(entry));
  if (names.isEmpty()) return;
  while (names.size() < 3) names << plain;

  PageContext hostile{TemplateSet(templateFolder), values};
  hostile.values.header = marked(fields.header);
  PageContext benign{TemplateSet(templateFolder), values};
  benign.values.header = plain;
  // The pages as they would be written (nothing is compared with the disk or written here).
  const auto pageText = [&](PageContext& context, const QString& previous, const QString& next,
                            const QString& picture) -> std::optional<QString> {
    Status error;
    const CompiledTemplate* templ = context.templates.compiled(kImageTemplate, &error);
    if (!templ) return std::nullopt;
    const PreparedPage prepared =
        prepareImage(templ, context.values,
                     {previous, next, picture, 1, 1, fields.outputFolder, u"c"_qs, {}},
                     Comparison::Later);
    if (!prepared.refusal.ok) return std::nullopt;
    return decodeCp932(prepared.bytes);
  };
  const std::optional<QString> page = pageText(hostile, names[0], names[1], names[2]);
  const std::optional<QString> expected =
      pageText(benign, standIn(names[0]), standIn(names[1]), standIn(names[2]));
  if (!page || !expected) return;
  FUZZ_CHECK(markupShape(*page) == markupShape(*expected),
             names.join(u" | ") + QStringLiteral(" in ") + *page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayList parts = splitParts(data, size, 18);
  const QByteArray& control = parts[0];
  const int rowWidth = control.size() > 0 ? uint8_t(control[0]) % 12 : 2;  // 0 counts as unset
  const uint8_t flags = control.size() > 1 ? uint8_t(control[1]) : 0;
  auto text = [&](const QByteArray& bytes) {
    return (flags & kUtf8Texts) ? QString::fromUtf8(bytes) : decodeCp932(bytes);
  };

  const QString root = scratchFolder();
  emptyFolder(root);
  const QString app = root + QStringLiteral("/app/");
  const QString out = root + QStringLiteral("/album/html");
  QDir().mkpath(app + QStringLiteral("tt"));
  QDir().mkpath(out);
  QDir().mkpath(root + QStringLiteral("/album/images"));
  for (int i = 0; i < 8; ++i)
    if (!((flags & kMissingTemplate) && i == rowWidth % 8))
      writeFixture(app + QStringLiteral("tt/") + kTemplateNames[i], parts[1 + i]);
  writeFixture(root + QStringLiteral("/album/images/keep.jpg"), "picture");

  Settings settings = Settings::defaults();
  settings.ThumbnailCount = rowWidth;
  settings.TemplatePath = (flags & kFuzzedTemplateName) ? text(parts[17]) : QStringLiteral("tt");
  settings.SaveFlag = (flags & kSave) ? QStringLiteral("1") : QStringLiteral("0");
  settings.PartsLocation = text(parts[15]);
  settings.ReturnURL = text(parts[16]);
  FormFields fields;
  fields.header = text(parts[10]);
  fields.freeSearch = text(parts[11]);
  fields.freeReplacement = text(parts[12]);
  fields.backgroundColour = text(parts[13]);
  fields.textColour = text(parts[14]);
  fields.outputFolder = (flags & kSlashOnOutput) ? out + u'/' : out;

  ImageList list;
  QStringList entries;
  for (const QByteArray& line : parts[9].split('\n')) entries << text(line);
  if (parts[9].isEmpty()) entries.clear();
  list.assign(entries);
  if (!(flags & kNoReForm)) ReForm(list, settings.rowWidth());
  GetFilelist(list);

  checkNamesKeepTheirPlace(app + QStringLiteral("tt"), settings, fields, list);

  const Tree before = snapshot(root);
  const QStringList entriesBefore = list.entries();
  AnsweringPrompt prompt(flags & kAnswerYes);
  FixedClock clock;
  RunReport report = runGeneration(app, settings, fields, list, prompt, clock, {}, QString());
  if (flags & kSecondRun)
    report = runGeneration(app, settings, fields, list, prompt, clock, {}, QString());
  const Tree after = snapshot(root);

  if (!report.reachedEnd()) {
    FUZZ_CHECK(before == after, QStringLiteral("a stopped run changed files"));
    FUZZ_CHECK(list.entries() == entriesBefore, QStringLiteral("a stopped run changed the list"));
    return 0;
  }

  // Nothing outside the output folder changed.
  const QString outPrefix = QStringLiteral("album/html/");
  for (auto it = before.begin(); it != before.end(); ++it)
    FUZZ_CHECK(after.value(it.key()) == it.value() && after.contains(it.key()), it.key());
  const QSet<QString> allowed = expectedNames(list, fields.header);
  for (auto it = after.begin(); it != after.end(); ++it) {
    if (before.contains(it.key())) continue;
    FUZZ_CHECK(it.key().startsWith(outPrefix), it.key());
    const QString name = it.key().mid(outPrefix.size());
    FUZZ_CHECK(!name.contains(u'/') && allowed.contains(name), name);
  }

  if (!(flags & kNoReForm))
    FUZZ_CHECK(inRowForm(list, settings.rowWidth()), QString::number(list.count()));

  if (report.failures.isEmpty() && !(flags & kNoReForm)) {
    PageContext context{TemplateSet(app + QStringLiteral("tt")),
                        PageValues::from(settings, fields)};
    const ListPageText page = buildListPage(context, settings.rowWidth(), list);
    FUZZ_CHECK(page.error.ok, page.error.message());
    const QByteArray onDisk =
        after.value(outPrefix + asStored(fields.header + QStringLiteral("-list.html")));
    FUZZ_CHECK(onDisk == encodeCp932(page.text).bytes, fields.header);
  }

  if (report.projectFile && report.projectFile->outcome == SaveResult::Written) {
    Settings readSettings;
    FormFields readFields;
    ImageList readList;
    const QString project = outPrefix + asStored(fields.header + QStringLiteral(".frn"));
    const ReadResult read = ReadFile(root + u'/' + project, readSettings, readFields, readList);
    // The reader refuses, with its reason, a file whose NUL bytes would cut a name short or make
    // it look like UTF-16; a file written without any is always read back.
    FUZZ_CHECK(read.opened || after.value(project).contains('\0'), read.error.message());
    if (!read.opened) return 0;
    if (!(flags & kNoReForm)) {
      FUZZ_CHECK(
          readList.count() == list.count(),
          QStringLiteral("%1 entries written, %2 read").arg(list.count()).arg(readList.count()));
      if (!holdsStrayBytes(list.entries()))
        FUZZ_CHECK(readBackForm(readList.entries()) == readBackForm(list.entries()),
                   firstDifference(readBackForm(list.entries()), readBackForm(readList.entries())));
    }
    for (const auto& [wrote, got] : {std::pair{&fields.header, &readFields.header},
                                     std::pair{&fields.freeSearch, &readFields.freeSearch},
                                     std::pair{&settings.ReturnURL, &readSettings.ReturnURL}})
      FUZZ_CHECK(holdsStrayBytes(*wrote) || readBackForm(*got) == readBackForm(*wrote), *got);
  }
  return 0;
}
