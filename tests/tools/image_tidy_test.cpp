/*
 * Builds throwaway albums on disk, runs tidyImages on them and compares the complete file tree
 * afterwards with what should be there. AlbumFolder writes the files, fillList turns a short text
 * into an ImageList, RecordingPrompt catches what would be shown to the user, and
 * AlbumFolder::files() takes the snapshot that the assertions read. Table-driven cases pin single
 * rules and single failures. The random test at the end works out the expected folders from the
 * snapshot taken before the run, by set rules instead of by repeating the moves.
 */
#include "tools/image_tidy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <random>

#include "imagelist/list_procedures.h"
#include "platform/fault_hook.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

using namespace album;

namespace {

// As std::string the text can be streamed into gtest messages and prints readably when a
// comparison fails.
std::string str(const QString& s) { return s.toStdString(); }

// Comparing two lists through this text also compares their order, so the expected names must
// stand in the order the report gives them.
std::string str(const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); }

// Keeps the messages in the order shown, so a test can check both their number and their text. A
// question is answered with no and leaves no trace in messages.
class RecordingPrompt : public Prompt {
 public:
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString&) override { return false; }
  QStringList messages;
};

// The list from entries separated by blanks ("S" a spacer, "D" a dummy entry), laid out in rows
// of two as the program keeps it.
void fillList(ImageList& list, const QString& entries) {
  // Empty text gives no tokens and so appends nothing, which is how the empty-list case is made. A
  // blank always separates, so an entry containing one cannot be written here.
  for (const QString& token : entries.split(u' ', Qt::SkipEmptyParts)) {
    // Only a whole token "S" or "D" is replaced. The lower-case "d" in the random test's pool
    // stays an ordinary picture name.
    const QString entry = token == u"S"   ? ImageList::kSpacer
                          : token == u"D" ? ImageList::kDummy
                                          : token;
    appendInRowForm(list, entry, 2);
  }
}

// An album: base/html is the output folder; the picture folders lie beside it.
class AlbumFolder {
 public:
  // Only html is made here. A picture folder exists only once a test writes into it or calls
  // makeFolder, so the cases about missing folders need no extra step.
  AlbumFolder() { QDir().mkpath(output()); }
  QString base() const { return m_tmp.path(); }
  QString output() const { return base() + QStringLiteral("/html"); }
  QString path(const QString& relative) const { return base() + u'/' + relative; }

  // Makes the parent folders on the way and replaces any earlier content. The QFile closes when
  // the method returns, so the bytes are on disk before the command runs.
  void write(const QString& relative, const QByteArray& bytes) const {
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  }
  void makeFolder(const QString& relative) const { QDir().mkpath(path(relative)); }
  bool hasFolder(const QString& relative) const { return FolderExists(path(relative)); }

  // Every file below the base folder, by its relative path, with its bytes.
  QMap<QString, QByteArray> files() const {
    // The map is sorted by path, which gives tests that compare keys() a fixed order. Empty
    // folders leave no entry in it, hence hasFolder for checking those.
    QMap<QString, QByteArray> out;
    // Hidden and system files count too, so a leftover of that kind would show up as an unexpected
    // entry.
    QDirIterator it(base(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString full = it.next();
      QFile f(full);
      f.open(QIODevice::ReadOnly);
      // The extra 1 skips the slash after the base: with base "/tmp/x" (6 characters),
      // "/tmp/x/images/a.jpg" is cut at 7 and gives "images/a.jpg".
      out.insert(full.mid(base().size() + 1), f.readAll());
    }
    return out;
  }

 private:
  QTemporaryDir m_tmp;
};

// ---------------------------------------------------------------------------------------------
// Scenarios. Each file starts holding its own relative path, so that where a file went shows in
// its bytes. After the command every file is written "folder/name", or "folder/name<from" when
// it came there from the folder `from`.

struct TidyCase {
  const char* name;
  QStringList files;
  QStringList folders;
  const char* list;
  // The complete list of files expected, not just the interesting ones: a file left out here fails
  // the comparison as much as one that is missing on disk.
  QStringList after;
  QStringList noFolders;  // folders that must not exist afterwards
  QStringList notMoved;   // file names the report lists
  QString message;        // the one message shown, if any (only its first line is compared)
};

// Turns the notation into path and bytes. "images-no_use/b.jpg<images" becomes the path
// "images-no_use/b.jpg" holding "images/b.jpg"; without a "<" the file must still hold its own
// path, meaning it did not move.
QMap<QString, QByteArray> expectedFiles(const QStringList& after) {
  QMap<QString, QByteArray> out;
  for (const QString& item : after) {
    const qsizetype lt = item.indexOf(u'<');
    const QString at = lt < 0 ? item : item.left(lt);
    // Only the folder is written after "<", because a move keeps the file name; the name is taken
    // from the last part of the new path.
    const QString from = lt < 0 ? at : item.mid(lt + 1) + u'/' + at.section(u'/', -1);
    out.insert(at, from.toUtf8());
  }
  return out;
}

}  // namespace

TEST(ImageTidy, Scenarios) {
  // A picture's thumbnail is its name, a dot and its extension: "a.jpg" gives "a.jpg.jpg", "p.b.c"
  // gives "p.b.c.c", and "a" without an extension gives "a.". Text after the slash in an entry
  // does not count, so "a.jpg/again" uses a.jpg. An entry that is no plain file name uses nothing:
  // x\y.jpg is listed, yet its file is set aside.
  const TidyCase cases[] = {
      {"unused picture and thumbnail set aside",
       {"images/a.jpg", "images/b.jpg", "images/c.jpg", "thumbnails/a.jpg.jpg",
        "thumbnails/b.jpg.jpg", "thumbnails/c.jpg.jpg"},
       {},
       "a.jpg c.jpg/夕焼けの海 S",
       {"images/a.jpg", "images/c.jpg", "images-no_use/b.jpg<images", "thumbnails/a.jpg.jpg",
        "thumbnails/c.jpg.jpg", "thumbnails-no_use/b.jpg.jpg<thumbnails"},
       {},
       {},
       {}},
      {"set-aside files come back once the list names them again",
       {"images/a.jpg", "images-no_use/b.jpg", "thumbnails/a.jpg.jpg",
        "thumbnails-no_use/b.jpg.jpg"},
       {},
       "a.jpg b.jpg",
       {"images/a.jpg", "images/b.jpg<images-no_use", "thumbnails/a.jpg.jpg",
        "thumbnails/b.jpg.jpg<thumbnails-no_use"},
       {},
       {},
       {}},
      {"a page in neither folder is passed over silently",
       {"images/a.jpg"},
       {},
       "a.jpg x.jpg",
       {"images/a.jpg"},
       {"thumbnails-no_use"},
       {},
       {}},
      {"spacer.gif is set aside although the list holds spacer entries",
       {"images/a.jpg", "images/spacer.gif"},
       {},
       "a.jpg S D",
       {"images/a.jpg", "images-no_use/spacer.gif<images"},
       {},
       {},
       {}},
      {"no thumbnails folder: the images alone, no message",
       {"images/b.jpg"},
       {},
       "a.jpg",
       {"images-no_use/b.jpg<images"},
       {"thumbnails", "thumbnails-no_use"},
       {},
       {}},
      {"no images folder: only the message, thumbnails untouched",
       {"thumbnails/b.jpg.jpg"},
       {},
       "a.jpg",
       {"thumbnails/b.jpg.jpg"},
       {"images-no_use", "thumbnails-no_use"},
       {},
       kNoImagesFolderMessage},
      {"an empty list sets everything aside",
       {"images/a.jpg", "thumbnails/a.jpg.jpg"},
       {},
       "",
       {"images-no_use/a.jpg<images", "thumbnails-no_use/a.jpg.jpg<thumbnails"},
       {},
       {},
       {}},
      {"empty picture folders are no error", {}, {"images", "thumbnails"}, "a.jpg", {}, {}, {}, {}},
      {"an unused name already set aside stays where it was and is reported",
       {"images/b.jpg", "images-no_use/b.jpg", "thumbnails/b.jpg.jpg",
        "thumbnails-no_use/b.jpg.jpg"},
       {},
       "a.jpg",
       {"images/b.jpg", "images-no_use/b.jpg", "thumbnails/b.jpg.jpg",
        "thumbnails-no_use/b.jpg.jpg"},
       {},
       {"b.jpg", "b.jpg.jpg"},
       kSomeFilesNotMoved},
      {"a used name in both folders: both copies kept, nothing deleted",
       {"images/a.jpg", "images-no_use/a.jpg"},
       {},
       "a.jpg",
       {"images/a.jpg", "images-no_use/a.jpg"},
       {},
       {},
       {}},
      {"a name several pages use comes back once",
       {"images-no_use/a.jpg", "thumbnails-no_use/a.jpg.jpg"},
       {"images", "thumbnails"},
       "a.jpg a.jpg/again b.jpg a.jpg",
       {"images/a.jpg<images-no_use", "thumbnails/a.jpg.jpg<thumbnails-no_use"},
       {},
       {},
       {}},
      {"names that leave the folder are passed over",
       {"images/x\\y.jpg", "secret.jpg", "images-no_use/z.jpg"},
       {},
       ".. . x\\y.jpg ../secret.jpg ../images-no_use/z.jpg",
       {"images-no_use/x\\y.jpg<images", "secret.jpg", "images-no_use/z.jpg"},
       {},
       {},
       {}},
      {"subfolders stay where they are",
       {"images/sub/a.jpg", "images/b.jpg", "images-no_use/sub2/a.jpg"},
       {},
       "a.jpg",
       {"images/sub/a.jpg", "images-no_use/b.jpg<images", "images-no_use/sub2/a.jpg"},
       {},
       {},
       {}},
      {"screen-size copies of unused pictures set aside, used ones brought back",
       {"images/a.jpg", "images/旅😀#%.jpg", "images/b.jpg", "screen-1280/a.jpg",
        "screen-1280/b.jpg", "screen-2560/b.jpg", "screen-2560-no_use/旅😀#%.jpg"},
       {},
       "a.jpg 旅😀#%.jpg",
       {"images/a.jpg", "images/旅😀#%.jpg", "images-no_use/b.jpg<images", "screen-1280/a.jpg",
        "screen-1280-no_use/b.jpg<screen-1280", "screen-2560-no_use/b.jpg<screen-2560",
        "screen-2560/旅😀#%.jpg<screen-2560-no_use"},
       {},
       {},
       {}},
      {"thumbnails at half size follow their thumbnails",
       {"images/a.jpg", "images/b.jpg", "thumbnails/a.jpg.jpg", "thumbnails-small/a.jpg.jpg",
        "thumbnails-small/b.jpg.jpg", "thumbnails-small-no_use/旅😀#%.jpg.jpg",
        "images-no_use/旅😀#%.jpg"},
       {},
       "a.jpg 旅😀#%.jpg",
       {"images/a.jpg", "images-no_use/b.jpg<images", "images/旅😀#%.jpg<images-no_use",
        "thumbnails/a.jpg.jpg", "thumbnails-small/a.jpg.jpg",
        "thumbnails-small-no_use/b.jpg.jpg<thumbnails-small",
        "thumbnails-small/旅😀#%.jpg.jpg<thumbnails-small-no_use"},
       {},
       {},
       {}},
      {"thumbnail names: name, dot, extension",
       {"images/a", "images/p.b.c", "thumbnails/a.", "thumbnails/p.b.c.c", "thumbnails/a.jpg",
        "thumbnails/p.b.c.jpg"},
       {},
       "a p.b.c",
       {"images/a", "images/p.b.c", "thumbnails/a.", "thumbnails/p.b.c.c",
        "thumbnails-no_use/a.jpg<thumbnails", "thumbnails-no_use/p.b.c.jpg<thumbnails"},
       {},
       {},
       {}},
  };
  for (const TidyCase& c : cases) {
    SCOPED_TRACE(c.name);
    AlbumFolder album;
    for (const QString& f : c.files) album.write(f, f.toUtf8());
    // Needed for folders that must exist without holding a file of their own, such as an empty
    // images folder that used pictures come back into.
    for (const QString& f : c.folders) album.makeFolder(f);
    ImageList list;
    fillList(list, QString::fromUtf8(c.list));
    const QStringList entriesBefore = list.entries();
    RecordingPrompt prompt;

    const ImageTidyReport report = tidyImages(list, album.output(), prompt);

    // Compares paths and bytes of the whole tree at once, so a lost file, a stray one, or two
    // files of one name swapped between folders all fail here.
    EXPECT_EQ(album.files(), expectedFiles(c.after));
    for (const QString& folder : c.noFolders) EXPECT_FALSE(album.hasFolder(folder)) << str(folder);
    QStringList reported;
    for (const Status& s : report.notMoved) reported << GetFileName(s.path);
    EXPECT_EQ(str(reported), str(c.notMoved));
    if (c.message.isEmpty()) {
      EXPECT_TRUE(prompt.messages.isEmpty()) << str(prompt.messages);
    } else {
      // ASSERT, because the next line reads messages[0]. It also ends the whole test, so later
      // cases do not run after a failure here.
      ASSERT_EQ(prompt.messages.size(), 1);
      // Takes the text before the first carriage return; a message without one is compared whole.
      EXPECT_EQ(str(prompt.messages[0].section(u'\r', 0, 0)), str(c.message));
    }
    // Files that could not be moved still count as a run. Among these cases only the missing
    // images folder gives ran == false.
    EXPECT_EQ(report.ran, c.message != kNoImagesFolderMessage);
    EXPECT_EQ(list.entries(), entriesBefore) << "the list itself is not changed";
  }
}

// Given twice with an unchanged list, the command leaves the same contents.
TEST(ImageTidy, SecondRunChangesNothing) {
  AlbumFolder album;
  // The first run has work in both directions: b.jpg and its thumbnail go aside and c.jpg comes
  // back. The second run must then find everything in place.
  for (const char* f : {"images/a.jpg", "images/b.jpg", "images-no_use/c.jpg",
                        "thumbnails/a.jpg.jpg", "thumbnails/b.jpg.jpg"})
    album.write(f, f);
  ImageList list;
  fillList(list, "a.jpg c.jpg");
  RecordingPrompt prompt;
  tidyImages(list, album.output(), prompt);
  const auto once = album.files();
  tidyImages(list, album.output(), prompt);
  EXPECT_EQ(album.files(), once);
  // One prompt serves both runs, so this covers the messages of each.
  EXPECT_TRUE(prompt.messages.isEmpty());
}

// A list emptied by "clear" keeps the numbering of the list before; the tidy-up must still take
// an empty list as one that uses nothing.
TEST(ImageTidy, ClearedListUsesNothing) {
  AlbumFolder album;
  album.write("images/a.jpg", "a");
  ImageList list;
  fillList(list, "a.jpg");
  GetFilelist(list);
  list.clear();
  // Guards the premise: if clear() also reset the page count, the test would pass without reaching
  // the state it is about.
  ASSERT_EQ(list.pageCount(), 1);
  RecordingPrompt prompt;
  tidyImages(list, album.output(), prompt);
  EXPECT_EQ(album.files().keys(), QStringList{"images-no_use/a.jpg"});
}

// Without a base folder the images folder would be "/images" at the root of the file system.
TEST(ImageTidy, RefusedWithoutABaseFolder) {
  // None of the three has a folder part, so no base folder can be taken from them.
  for (const char* output : {"", "html", "フォルダが存在しません"}) {
    ImageList list;
    fillList(list, "a.jpg");
    RecordingPrompt prompt;
    const ImageTidyReport report = tidyImages(list, QString::fromUtf8(output), prompt);
    EXPECT_FALSE(report.ran) << output;
    EXPECT_EQ(prompt.messages, QStringList{kNoBaseFolder}) << output;
  }
}

// Covers both directions, one read-only file going aside and one coming back. On POSIX systems a
// rename needs write permission on the folders, not on the file. ReadOwner is kept so that files()
// can still read the bytes.
TEST(ImageTidy, ReadOnlyFilesMoveToo) {
  AlbumFolder album;
  album.write("images/b.jpg", "b");
  album.write("images-no_use/a.jpg", "a");
  QFile::setPermissions(album.path("images/b.jpg"), QFile::ReadOwner);
  QFile::setPermissions(album.path("images-no_use/a.jpg"), QFile::ReadOwner);
  ImageList list;
  fillList(list, "a.jpg");
  RecordingPrompt prompt;
  tidyImages(list, album.output(), prompt);
  // "images-no_use/" comes before "images/" because '-' sorts before '/' in the map's keys.
  EXPECT_EQ(album.files().keys(), (QStringList{"images-no_use/b.jpg", "images/a.jpg"}));
}

// Failing moves and folders: the file stays where it was, the report says so, the rest goes on.
TEST(ImageTidy, FailuresLeaveFilesWhereTheyWere) {
  const struct {
    const char* name;
    FileOp op;
    const char* failingPath;  // relative to the base folder
    QStringList after;
    // Names from the report. When the set-aside folder itself cannot be made, one entry for that
    // folder stands for all the files that had to stay, while the thumbnails are still tidied.
    QStringList notMoved;
  } cases[] = {
      {"an unused file cannot be set aside",
       FileOp::Move,
       "images/b.jpg",
       {"images/a.jpg", "images/b.jpg", "images-no_use/c.jpg<images", "thumbnails/a.jpg.jpg",
        "thumbnails-no_use/b.jpg.jpg<thumbnails"},
       {"b.jpg"}},
      {"a used file cannot come back",
       FileOp::Move,
       "images-no_use/a.jpg",
       {"images-no_use/a.jpg<images", "images-no_use/b.jpg<images", "images-no_use/c.jpg<images",
        "thumbnails/a.jpg.jpg", "thumbnails-no_use/b.jpg.jpg<thumbnails"},
       {"a.jpg"}},
      {"the set-aside folder cannot be made",
       FileOp::CreateFolder,
       "images-no_use",
       {"images/a.jpg", "images/b.jpg", "images/c.jpg", "thumbnails/a.jpg.jpg",
        "thumbnails-no_use/b.jpg.jpg<thumbnails"},
       {"images-no_use"}},
  };
  // The second case shows the order of work: a.jpg starts in images and is used, yet ends in
  // images-no_use holding "images/a.jpg". Files are set aside first and the used ones brought back
  // afterwards, so a failed return leaves a used file in the set-aside folder.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AlbumFolder album;
    for (const char* f : {"images/a.jpg", "images/b.jpg", "images/c.jpg", "thumbnails/a.jpg.jpg",
                          "thumbnails/b.jpg.jpg"})
      album.write(f, f);
    const QString failing = album.path(QString::fromUtf8(c.failingPath));
    const FileOp op = c.op;
    // Fails one operation on one exact path and lets the others through. It is set after the album
    // is written, so the setup cannot trip it.
    setFaultHook([&](FileOp o, const QString& path) { return o == op && path == failing; });
    ImageList list;
    fillList(list, "a.jpg");
    RecordingPrompt prompt;
    const ImageTidyReport report = tidyImages(list, album.output(), prompt);
    // The hook refers to op and failing, which end with this pass of the loop. It must be cleared
    // before the ASSERT below can return early, or later file operations would call it with
    // dangling references.
    setFaultHook({});

    EXPECT_EQ(album.files(), expectedFiles(c.after));
    QStringList reported;
    for (const Status& s : report.notMoved) reported << GetFileName(s.path);
    EXPECT_EQ(str(reported), str(c.notMoved));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0], report.message());
    EXPECT_TRUE(report.message().startsWith(kSomeFilesNotMoved + u'\r'));
    // The names compared above lack their folder; this checks that the user is shown the full
    // path.
    EXPECT_TRUE(report.message().contains(failing));
  }
}

// ---------------------------------------------------------------------------------------------
// Property: for random contents of the four folders and random lists, no file is lost or
// changed, and each picture folder ends up holding exactly the used names found in it or its
// set-aside folder, plus the unused names it could not set aside because the set-aside folder
// already held that name (which the report lists, and nothing else).

TEST(ImageTidy, PropertyNoFileLostAndUsedNamesGathered) {
  // A fixed seed with plain modulo draws gives the same rounds on each run, as the standard fixes
  // this generator's sequence. Adding, removing or reordering a draw changes all rounds after it.
  std::mt19937 rng(20240611);
  const QStringList pool = {"a.jpg", "b.jpg", "c.png", "d", "e.gif", "spacer.gif", "f.jpg.jpg"};
  // rng() % 100 lies in 0 to 99, so chance(90) holds for the 90 values below 90.
  auto chance = [&](int percent) { return int(rng() % 100) < percent; };
  // The list must not be empty, since its size is the divisor.
  auto pick = [&](const QStringList& from) { return from[int(rng() % from.size())]; };
  auto thumb = [](const QString& n) { return n + u'.' + GetExtensionName(n); };

  for (int round = 0; round < 250; ++round) {
    SCOPED_TRACE(round);
    AlbumFolder album;
    const bool hasImages = chance(90);
    const bool hasThumbs = chance(70);
    QStringList thumbPool;
    // Thumbnail folders get plain picture names as well. "a.jpg" there counts as unused even when
    // the list names a.jpg, whose thumbnail is "a.jpg.jpg".
    for (const QString& n : pool) thumbPool << thumb(n) << n;
    struct Folder {
      QString name;
      const QStringList* names;
      bool exists;
    };
    const Folder folders[] = {{"images", &pool, hasImages},
                              {"images-no_use", &pool, chance(70)},
                              {"thumbnails", &thumbPool, hasThumbs},
                              {"thumbnails-no_use", &thumbPool, chance(60)}};
    for (const Folder& f : folders) {
      if (!f.exists) continue;
      album.makeFolder(f.name);
      // The content is a random number, so copies of one name in two folders will nearly always
      // differ and a swap or overwrite shows.
      for (const QString& n : *f.names)
        if (chance(40)) album.write(f.name + u'/' + n, QByteArray::number(quint32(rng())));
    }
    ImageList list;
    const QStringList entryPool =
        pool + QStringList{"S", "D", "..", "a.jpg/comment", "x.jpg", "../b.jpg", "b.jpg/../x"};
    // 0 to 7 entries, drawn with repeats, so empty lists and pages sharing a picture both occur.
    const int n = int(rng() % 8);
    QStringList tokens;
    for (int i = 0; i < n; ++i) tokens << pick(entryPool);
    fillList(list, tokens.join(u' '));

    // The names the list uses, picked with the program's own entry helpers; a mistake in those
    // would not show here. Repeated entries fall together in the set.
    QSet<QString> used;
    for (const QString& entry : list.entries())
      if (!isSpecialEntry(entry) && isPlainFileName(GetFN(entry))) used << GetFN(entry);

    const QMap<QString, QByteArray> before = album.files();
    RecordingPrompt prompt;
    const ImageTidyReport report = tidyImages(list, album.output(), prompt);
    const QMap<QString, QByteArray> after = album.files();

    // Nothing lost or altered: the same (name, bytes) pairs, each as often as before.
    auto contents = [](const QMap<QString, QByteArray>& files) {
      QMap<QString, int> count;
      // The folder is left out of the key because moves may change it. The line break keeps name
      // and hex digits apart, and the count tells two equal copies from one.
      for (auto it = files.begin(); it != files.end(); ++it)
        ++count[GetFileName(it.key()) + u'\n' + QString::fromLatin1(it.value().toHex())];
      return count;
    };
    EXPECT_EQ(contents(after), contents(before));

    // Without an images folder the command must leave the thumbnails alone too, so the whole tree
    // is compared and the folder checks are skipped.
    if (!hasImages) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(prompt.messages, QStringList{kNoImagesFolderMessage});
      continue;
    }
    // Filled by both calls of check below, so it can be compared only after them.
    QStringList expectedReport;
    auto check = [&](const QString& folder, const QString& aside, const QSet<QString>& usedNames) {
      QSet<QString> inFolder, inAside, expected;
      for (auto it = before.begin(); it != before.end(); ++it) {
        if (GetParentFolderName(it.key()) == folder) inFolder << GetFileName(it.key());
        if (GetParentFolderName(it.key()) == aside) inAside << GetFileName(it.key());
      }
      // For unused b.jpg: only in the folder, it goes aside and is not expected here; in both
      // places, it stays and is reported. A used name is expected from either place, and having it
      // in both is not reported.
      for (const QString& name : inFolder | inAside) {
        if (usedNames.contains(name)) {
          expected << name;
        } else if (inFolder.contains(name) && inAside.contains(name)) {
          expected << name;  // could not be set aside: the name is taken there
          expectedReport << name;
        }
      }
      QSet<QString> actual;
      for (auto it = after.begin(); it != after.end(); ++it)
        if (GetParentFolderName(it.key()) == folder) actual << GetFileName(it.key());
      EXPECT_EQ(actual, expected) << str(folder);
      // A used name found in the folder keeps the bytes it had there.
      for (const QString& name : expected)
        if (inFolder.contains(name)) {
          // Matters when a used name lies in both places: the folder's own copy must win over the
          // set-aside one.
          EXPECT_EQ(after.value(folder + u'/' + name), before.value(folder + u'/' + name));
        }
    };
    check("images", "images-no_use", used);
    if (hasThumbs) {
      QSet<QString> usedThumbs;
      for (const QString& u : used) usedThumbs << thumb(u);
      check("thumbnails", "thumbnails-no_use", usedThumbs);
    } else {
      // With no thumbnails folder nothing may come back from its set-aside folder, not even used
      // thumbnails. A vanished file would read as empty bytes and so differ from the digits
      // written.
      for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key().startsWith(u"thumbnails-no_use/")) {
          EXPECT_EQ(after.value(it.key()), it.value());
        }
    }
    QStringList reported;
    for (const Status& s : report.notMoved) reported << GetFileName(s.path);
    // Both lists are sorted because a QSet is walked in no fixed order. They stay lists, since one
    // name can be reported for the images and again for the thumbnails.
    reported.sort();
    expectedReport.sort();
    EXPECT_EQ(str(reported), str(expectedReport));
  }
}
