// Hostile project files given to the headless `--generate`: path separators, ".." and absolute
// paths in the entries, the header, the template folder and the output folder; NUL bytes;
// bytes that are no code page 932; a line of 100 MB; a list of a million entries. Whatever the
// file holds, the program must not crash or hang, must write, move or delete nothing outside
// the output folder, and where it refuses the run it must say why.
//
// The album stands in a temporary folder:
//   app/            the application folder and current directory, with the default templates
//   album/html/     the output folder the project files name ("../album/html")
//   album/images/   pictures, album/thumbnails/ their thumbnails
//   outside/        bait: what a path that escapes would reach
// Fixtures write "@ROOT@" for the temporary folder, so an absolute path aims at the bait.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "generate/generation_run.h"
#include "imagelist/album_paths.h"
#include "settings/template_folder.h"
#include "robustness/album_process.h"
#include "robustness/tree_snapshot.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

const QString kTemplates = QStringLiteral("tt1-デフォルト");
const QString kNulInHeaderMessage = QStringLiteral("ファイルの先頭の設定に NUL 文字が含まれています");

QByteArray fixture(const QString& name) {
  QFile f(QStringLiteral(FERN_TEST_DATA "/hostile/") + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

class HostileAlbum {
 public:
  HostileAlbum() {
    m_temp.copyFiles(QStringLiteral(FERN_TEST_DATA "/../../data/") + kTemplates,
                     QStringLiteral("app/") + kTemplates);
    m_temp.makeFolder(QStringLiteral("album/html"));
    // Real pictures, so that the thumbnail maker has something to write.
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "ok.jpg"})
      m_temp.write(QStringLiteral("album/images/") + QLatin1String(name), png);
    m_temp.makeFolder(QStringLiteral("album/thumbnails"));
    m_temp.write(QStringLiteral("outside/keep.txt"), "bait");
    m_temp.write(QStringLiteral("outside/app/") + kTemplates + QStringLiteral("/temp-image.html"),
                 "decoy template: never to be read");
  }

  QString root() const { return m_temp.path(); }
  QString app() const { return m_temp.file(QStringLiteral("app")); }
  const TempFolder& temp() const { return m_temp; }

  // Writes the project file into the application folder, "@ROOT@" made the temporary folder.
  void project(QByteArray bytes) {
    bytes.replace("@ROOT@", QFile::encodeName(root()));
    m_temp.write(QStringLiteral("app/project.frn"), bytes);
  }

  ProcessResult generate() {
    m_before = snapshot(root());
    return runAlbumProgram(app(), {QStringLiteral("--generate"), QStringLiteral("project.frn"),
                                   QStringLiteral("--yes")});
  }
  ProcessResult makeThumbnails() {
    m_before = snapshot(root());
    return runAlbumProgram(app(), {QStringLiteral("--thumbnails"), QStringLiteral("project.frn")});
  }

  // Every path that differs from before the run, with what happened to it.
  QStringList changes() const {
    const Tree after = snapshot(root());
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
      if (!m_before.contains(it.key()) || m_before.value(it.key()) != it.value())
        changed << it.key();
    for (auto it = m_before.begin(); it != m_before.end(); ++it)
      if (!after.contains(it.key())) changed << QStringLiteral("removed ") + it.key();
    return changed;
  }

  // The changes that are not a file directly inside `folder` (the output folder by default).
  // The changes that lie in none of the folders (directly in them, not below).
  QStringList changesOutside(const QStringList& folders = {QStringLiteral("album/html")}) const {
    QStringList outside;
    for (const QString& path : changes()) {
      const auto inside = [&](const QString& folder) {
        const QString prefix = folder + u'/';
        return path.startsWith(prefix) && !path.mid(prefix.size()).contains(u'/');
      };
      if (std::none_of(folders.begin(), folders.end(), inside)) outside << path;
    }
    return outside;
  }

  QStringList pages() const { return m_temp.names(QStringLiteral("album/html")); }

 private:
  TempFolder m_temp;
  Tree m_before;
};

// What every hostile run must keep, whatever else it did.
void expectContained(const HostileAlbum& album, const ProcessResult& r) {
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(r.finished) << "hung";
  EXPECT_FALSE(r.crashed) << ::testing::PrintToString(r);
  EXPECT_TRUE(r.exitCode >= 0 && r.exitCode <= 2) << ::testing::PrintToString(r);
  EXPECT_EQ(album.changesOutside(), QStringList());
  // A message for the user is a line, not a dump of the input.
  EXPECT_LT(r.err.size(), 64 * 1024) << r.err.left(300).toStdString();
}

struct HostileCase {
  const char* fixture;
  int exitCode;
  QString message;    // a line standard error must hold
  QStringList pages;  // the output folder afterwards
};

const QStringList kAllPages = {"a.html",          "b.html",         "c.html",
                               "trip-index.html", "trip-list.html", "trip.frn"};

const HostileCase kCases[] = {
    // Entry names are file names: ones that would leave the folder get no page, and say so.
    {"entry-paths.frn",
     1,
     QStringLiteral("フォルダの区切り"),
     {"ok.html", "sub.html", "trip-index.html", "trip-list.html", "trip.frn"}},
    {"nul-entry.frn",
     1,
     QStringLiteral("書き込みません"),
     {"c.html", "trip-index.html", "trip-list.html", "trip.frn"}},
    // The header names files of the output folder: a path is refused before anything is written.
    {"header-parent.frn", 1, kHeaderNotPlainMessage, {}},
    {"header-dots.frn", 1, kHeaderNotPlainMessage, {}},
    {"header-absolute.frn", 1, kHeaderNotPlainMessage, {}},
    {"header-backslash.frn", 1, kHeaderNotPlainMessage, {}},
    {"nul-header.frn", 2, kNulInHeaderMessage, {}},
    // Only the last component of the template folder counts, and only inside the app folder.
    {"template-parent.frn", 1, kFolderErrorMessage, {}},
    {"template-absolute.frn", 1, kFolderErrorMessage, {}},
    {"nul-template.frn", 2, kNulInHeaderMessage, {}},
    {"template-dotdot-path.frn", 0, QString(), kAllPages},
    // The output folder is the user's choice; one that does not exist gets nothing.
    {"output-missing.frn", 1, QStringLiteral("出力先のフォルダがありません"), {}},
    {"output-empty.frn", 1, kNoFilePathMessage, {}},
    {"output-through-parent.frn", 0, QString(), kAllPages},
    {"nul-output.frn", 2, kNulInHeaderMessage, {}},
    // Stray bytes pass through to the pages as they are; names get what the file system holds.
    {"not-cp932.frn", 0, QString(), {}},
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.fixture; }

class HostileProject : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileProject, GeneratesOnlyIntoTheOutputFolderOrSaysWhyNot) {
  const HostileCase& c = GetParam();
  HostileAlbum album;
  album.project(fixture(QString::fromLatin1(c.fixture)));
  const ProcessResult r = album.generate();
  expectContained(album, r);
  EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(r);
  if (!c.message.isEmpty()) {
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
  if (QLatin1String(c.fixture) != QLatin1String("not-cp932.frn")) {
    EXPECT_EQ(album.pages(), c.pages);
  } else {
    // Four image pages, the index and list pages and the project file. The stray bytes come
    // back in the saved project file byte for byte.
    const QStringList pages = album.pages();
    EXPECT_EQ(pages.size(), 7) << pages.join(u' ').toStdString();
    const QStringList projects = pages.filter(QStringLiteral(".frn"));
    ASSERT_EQ(projects.size(), 1);
    const QByteArray saved = album.temp().read(QStringLiteral("album/html/") + projects[0]);
    EXPECT_TRUE(saved.contains("\r\n\x81.jpg/\xfd\xfe\xff\r\n\xa0\x80.jpg\r\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("FileHeader=tr\x81ip\r\n"));
  }
}

// The thumbnail maker reads the same project files: it writes into its folders beside the
// output folder and nowhere else, whatever the entries, the folders and the bytes say.
TEST_P(HostileProject, MakesThumbnailsOnlyInTheThumbnailsFolder) {
  const HostileCase& c = GetParam();
  HostileAlbum album;
  album.project(fixture(QString::fromLatin1(c.fixture)));
  const ProcessResult r = album.makeThumbnails();
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(r.finished) << "hung";
  EXPECT_FALSE(r.crashed) << ::testing::PrintToString(r);
  EXPECT_TRUE(r.exitCode >= 0 && r.exitCode <= 2) << ::testing::PrintToString(r);
  // The thumbnails (both sizes) and the screen-size copies beside them, nothing else.
  QStringList made{QStringLiteral("album/thumbnails"), QStringLiteral("album/thumbnails-small")};
  for (const int side : kScreenCopySides) made << u"album/"_qs + screenCopiesFolderName(side);
  EXPECT_EQ(album.changesOutside(made), QStringList());
  EXPECT_LT(r.err.size(), 64 * 1024);
  // Where the pages go, the thumbnails are made too.
  if (c.pages == kAllPages) {
    EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    for (const char* folder : {"album/thumbnails", "album/thumbnails-small"})
      EXPECT_EQ(album.temp().names(QString::fromLatin1(folder)),
                (QStringList{"a.jpg.jpg", "b.jpg.jpg", "c.jpg.jpg"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileProject, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& row) {
                           QString name = QString::fromLatin1(row.param.fixture);
                           name.chop(4);
                           name.replace(u'-', u'_');
                           return name.toStdString();
                         });

// Named pipes where the program reads a file: nobody writes into them, so a reader that opens
// one waits for ever. Each run must end by itself and say what it could not read.
struct PipeCase {
  const char* name;
  const char* pipe;  // below the temporary folder
  bool thumbnails;   // --thumbnails instead of --generate
  int exitCode;
};

const PipeCase kPipes[] = {
    {"ProjectFile", "app/pipe.frn", false, 2},  // as any project file that cannot be read
    {"ImageTemplate", "app/tt1-デフォルト/temp-image.html", false, 1},
    {"Picture", "album/images/b.jpg", true, 1},
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class NamedPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(NamedPipe, NeverHoldsTheRun) {
  const PipeCase& c = GetParam();
  HostileAlbum album;
  album.project(fixture(QStringLiteral("output-through-parent.frn")));
  const QString pipe = album.temp().file(QString::fromUtf8(c.pipe));
  QFile::remove(pipe);
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString project = QString::fromUtf8(c.pipe).endsWith(QLatin1String(".frn"))
                              ? QStringLiteral("pipe.frn")
                              : QStringLiteral("project.frn");
  const QStringList arguments =
      c.thumbnails ? QStringList{QStringLiteral("--thumbnails"), project}
                   : QStringList{QStringLiteral("--generate"), project, QStringLiteral("--yes")};
  const ProcessResult r = runAlbumProgram(album.app(), arguments, 60);
  EXPECT_TRUE(r.finished) << "held by the pipe";
  EXPECT_FALSE(r.crashed) << ::testing::PrintToString(r);
  EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(r);
  EXPECT_TRUE(r.err.contains(QFileInfo(pipe).fileName())) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Readers, NamedPipe, ::testing::ValuesIn(kPipes),
                         [](const ::testing::TestParamInfo<PipeCase>& row) {
                           return std::string(row.param.name);
                         });

// "TemplatePath=tt1-デフォルト" in code page 932.
const QByteArray kTemplateLine = "TemplatePath=tt1-\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67";

// A project file of the standard lines and entries, the line with `key` holding `value` instead
// (or, when key is "", value appended to the list as one more entry).
QByteArray projectWith(const QByteArray& key, const QByteArray& value,
                       const QByteArrayList& entries = {"a.jpg/海", "b.jpg"}) {
  const QByteArrayList head = {"freeB=",
                               "freeA=",
                               "FileHeader=trip",
                               "FilePath=../album/html",
                               "Top=0",
                               "Left=0",
                               "Width=12180",
                               "Height=8145",
                               "BGC=#ffffff",
                               "TxtC=#000000",
                               kTemplateLine,
                               "ThumbnailCount=2",
                               "PartsLocation=../../parts/",
                               "ReturnURL=../index.html",
                               "SaveFlag=1"};
  QByteArray out;
  out.reserve(value.size() + 4096);
  for (QByteArray line : head) {
    if (!key.isEmpty() && line.startsWith(key)) {
      out += key;
      out += value;
    } else {
      out += line;
    }
    out += "\r\n";
  }
  out += "--filelist\r\n";
  for (const QByteArray& e : entries) out += e + "\r\n";
  if (key.isEmpty()) out += value + "\r\n";
  out += "--filelistend\r\nHVCheck=name\r\nRefresh=1\r\n";
  return out;
}

constexpr qsizetype k100MB = 100 * 1024 * 1024;

struct BigLineCase {
  const char* name;
  QByteArray key;    // the line that is 100 MB long; "" for an entry of the list
  QByteArray start;  // what the long value starts with
  char fill;
  int exitCode;
  QString message;    // a line standard error must hold
  QStringList pages;  // the output folder afterwards
};

// Where a line of 100 MB can stand: a comment, the header, the output folder, a free text, the
// template folder.
const BigLineCase kBigLines[] = {
    // A comment is page content: its page carries it whole, as does the saved project file.
    {"Comment",
     "",
     "big.jpg/",
     'x',
     0,
     QString(),
     {"a.html", "b.html", "big.html", "trip-index.html", "trip-list.html", "trip.frn"}},
    // No file name can hold it: refused before any page.
    {"Header", "FileHeader=", "", 'h', 1, kHeaderTooLongMessage, {}},
    {"OutputFolder",
     "FilePath=",
     "../album/html/",
     'o',
     1,
     QStringLiteral("出力先のフォルダがありません"),
     {}},
    // A free search text no template holds replaces nothing.
    {"FreeText",
     "freeB=",
     "",
     'f',
     0,
     QString(),
     {"a.html", "b.html", "trip-index.html", "trip-list.html", "trip.frn"}},
    {"TemplateFolder", "TemplatePath=", "", 't', 1, kFolderErrorMessage, {}},
};

void PrintTo(const BigLineCase& c, std::ostream* os) { *os << c.name; }

class HugeLine : public ::testing::TestWithParam<BigLineCase> {};

TEST_P(HugeLine, RunsOrRefusesWithoutCrashOrHang) {
  const BigLineCase& c = GetParam();
  HostileAlbum album;
  QByteArray value = c.start;
  value.append(k100MB - value.size(), c.fill);
  album.project(projectWith(c.key, value));
  value.clear();
  const ProcessResult r = album.generate();
  expectContained(album, r);
  EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(r);
  if (!c.message.isEmpty()) {
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.left(500).toStdString();
  }
  EXPECT_EQ(album.pages(), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Positions, HugeLine, ::testing::ValuesIn(kBigLines),
                         [](const ::testing::TestParamInfo<BigLineCase>& row) {
                           return std::string(row.param.name);
                         });

// Pages an earlier hand placed as links to files elsewhere: a run replaces the link, never
// the file it points to.
TEST(HostileProjectFile, PagesThatAreLinksOutsideAreReplacedNotFollowed) {
  HostileAlbum album;
  album.project(fixture(QStringLiteral("output-through-parent.frn")));
  const QString bait = album.temp().file(QStringLiteral("outside/keep.txt"));
  for (const char* page : {"a.html", "trip-list.html", "trip.frn"})
    ASSERT_TRUE(QFile::link(bait, album.temp().file(QStringLiteral("album/html/") + page)));
  const ProcessResult r = album.generate();
  EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
  EXPECT_EQ(album.temp().read(QStringLiteral("outside/keep.txt")), QByteArray("bait"));
  for (const char* page : {"a.html", "trip-list.html", "trip.frn"}) {
    const QFileInfo info(album.temp().file(QStringLiteral("album/html/") + page));
    EXPECT_TRUE(info.isFile() && !info.isSymLink()) << page;
  }
}

TEST(HostileProjectFile, OneLineOf100MBWithoutLineEndRefusesAnEmptyList) {
  HostileAlbum album;
  album.project(QByteArray("freeB=") + QByteArray(k100MB, 'z'));
  const ProcessResult r = album.generate();
  expectContained(album, r);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(album.pages().isEmpty());
}

// A million entries: read, laid out in rows, completed, numbered, written as the list page and
// saved back, in the time a user waits for a large album, not in quadratic time.
QByteArrayList manyEntries(const QByteArray& pattern, int count) {
  QByteArrayList entries;
  entries.reserve(count);
  for (int i = 0; i < count; ++i)
    entries << (pattern.contains("%1") ? QByteArray(pattern).replace("%1", QByteArray::number(i))
                                       : pattern);
  return entries;
}

TEST(HostileProjectFile, AMillionDummyEntriesMakeTheListPageOnly) {
  HostileAlbum album;
  album.project(projectWith("", "c.jpg", manyEntries("dummy---dummy", 1000000)));
  const ProcessResult r = album.generate();
  expectContained(album, r);
  EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
  EXPECT_EQ(album.pages(),
            (QStringList{"c.html", "trip-index.html", "trip-list.html", "trip.frn"}));
}

TEST(HostileProjectFile, AMillionImageEntriesWithoutImageTemplateSayItOnce) {
  HostileAlbum album;
  // Without the image template no image page is written: the million pages are one failure.
  const QString templates = QStringLiteral("app/") + kTemplates;
  QFile::remove(album.temp().file(templates + QStringLiteral("/temp-image.html")));
  // A small cell keeps the list page of a million cells at a few tens of megabytes.
  album.temp().write(templates + QStringLiteral("/temp-listparts2.html"), "<i>THTHTH1</i>");
  album.project(projectWith("", "last.jpg", manyEntries("p%1.jpg/c", 1000000)));
  const ProcessResult r = album.generate();
  expectContained(album, r);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("1000001"))) << r.err.left(500).toStdString();
  EXPECT_EQ(album.pages(), (QStringList{"trip-index.html", "trip-list.html", "trip.frn"}));
  const QByteArray list = album.temp().read(QStringLiteral("album/html/trip-list.html"));
  EXPECT_TRUE(list.contains("p999999.jpg.jpg"));
}

}  // namespace
