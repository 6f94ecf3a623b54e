// Pictures dropped on the list come into the album's images folder: copied when they come from
// outside, never over another picture, and the list gets exactly the names that arrived.
#include "imagelist/picture_import.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "imagelist/entry_names.h"
#include "imagelist/image_list.h"
#include "platform/file_copy.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/tagged_picture.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// A file of the fixture: "<folder>" makes a folder, "<fifo>" a named pipe (a file nobody can
// read as a picture, even the superuser), "<text>..." a file of those bytes that is no picture,
// anything else a picture tagged with those bytes.
struct File {
  const char* path;  // below the test's folder
  const char* bytes;
};

void make(const TempFolder& t, const File& f) {
  const QString path = QString::fromUtf8(f.path);
  const QByteArray bytes(f.bytes);
  if (bytes == "<folder>") {
    t.makeFolder(path);
  } else if (bytes == "<fifo>") {
    t.makeFolder(QFileInfo(path).path());
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.file(path)).constData(), 0644), 0);
  } else if (bytes.startsWith("<text>")) {
    t.write(path, bytes.mid(6));
  } else {
    t.write(path, tagged_picture::picture(bytes));
  }
}

// The images folder as "name=tag" (the bytes of what is no tagged picture), sorted; every file
// that is there, temporary files too.
QStringList imagesOf(const TempFolder& t) {
  QStringList out;
  for (const QString& name : t.names(QStringLiteral("album/images")))
    out << name + u'=' +
               QString::fromUtf8(
                   tagged_picture::tagOf(t.read(QStringLiteral("album/images/") + name)));
  return out;
}

QStringList fileNames(const QList<Status>& failures) {
  QStringList out;
  for (const Status& s : failures) out << QFileInfo(s.path).fileName();
  return out;
}

struct Case {
  const char* title;
  std::vector<File> files;    // made before the drop
  QStringList dropped;        // below the test's folder, in their order
  std::vector<bool> answers;  // to the namesake questions, in turn
  QStringList names;          // what the list gets
  QStringList images;         // the images folder afterwards, "name=bytes"
  int copied;
  int questions;
  QStringList failed;  // file names the failures concern
  QStringList leftOut;
};

const QString kPlace = QStringLiteral("旅 😀 #%.jpg");

TEST(PictureImport, DropTable) {
  const Case cases[] = {
      {"outside, images missing: the folder is made, the names of any script copied",
       {{"album/html", "<folder>"}, {"camera/DSC0001.JPG", "one"}, {"camera/旅 😀 #%.jpg", "two"}},
       {"camera/DSC0001.JPG", "camera/旅 😀 #%.jpg"},
       {},
       {"DSC0001.JPG", kPlace},
       {"DSC0001.JPG=one", kPlace + "=two"},
       2,
       0,
       {},
       {}},
      {"inside the images folder: the name only",
       {{"album/images/a.jpg", "a"}},
       {"album/images/a.jpg", "album/images/../images/a.jpg"},
       {},
       {"a.jpg", "a.jpg"},
       {"a.jpg=a"},
       0,
       0,
       {},
       {}},
      {"same bytes already there: nothing to copy",
       {{"album/images/a.jpg", "same"}, {"camera/a.jpg", "same"}},
       {"camera/a.jpg"},
       {},
       {"a.jpg"},
       {"a.jpg=same"},
       0,
       0,
       {},
       {}},
      {"other bytes, Yes: added under the first free name",
       {{"album/images/DSC0001.JPG", "old"}, {"camera/DSC0001.JPG", "new"}},
       {"camera/DSC0001.JPG"},
       {true},
       {"DSC0001 (2).JPG"},
       {"DSC0001 (2).JPG=new", "DSC0001.JPG=old"},
       1,
       1,
       {},
       {}},
      {"other bytes, No: left out, nothing written",
       {{"album/images/DSC0001.JPG", "old"}, {"camera/DSC0001.JPG", "new"}, {"camera/b.jpg", "b"}},
       {"camera/DSC0001.JPG", "camera/b.jpg"},
       {false},
       {"b.jpg"},
       {"DSC0001.JPG=old", "b.jpg=b"},
       1,
       1,
       {},
       {"DSC0001.JPG"}},
      {"free names taken by other pictures are passed over",
       {{"album/images/a.jpg", "1"}, {"album/images/a (2).jpg", "2"}, {"camera/a.jpg", "3"}},
       {"camera/a.jpg"},
       {true},
       {"a (3).jpg"},
       {"a (2).jpg=2", "a (3).jpg=3", "a.jpg=1"},
       1,
       1,
       {},
       {}},
      {"a numbered name that holds these bytes already is used without a copy",
       {{"album/images/a.jpg", "1"}, {"album/images/a (2).jpg", "3"}, {"camera/a.jpg", "3"}},
       {"camera/a.jpg"},
       {true},
       {"a (2).jpg"},
       {"a (2).jpg=3", "a.jpg=1"},
       0,
       1,
       {},
       {}},
      {"two namesakes in one drop from two cards",
       {{"album/html", "<folder>"}, {"camera/a.jpg", "1"}, {"card/a.jpg", "2"}},
       {"camera/a.jpg", "card/a.jpg", "camera/a.jpg"},
       {true},
       {"a.jpg", "a (2).jpg", "a.jpg"},
       {"a (2).jpg=2", "a.jpg=1"},
       2,
       1,
       {},
       {}},
      {"a folder of that name in images is never replaced either",
       {{"album/images/a.jpg", "<folder>"}, {"camera/a.jpg", "1"}},
       {"camera/a.jpg"},
       {true},
       {"a (2).jpg"},
       {"a (2).jpg=1", "a.jpg="},
       1,
       1,
       {},
       {}},
      {"unreadable and missing files are named; the others arrive",
       {{"album/images/p.jpg", "p"}, {"camera/pipe.jpg", "<fifo>"}, {"camera/b.jpg", "b"}},
       {"camera/missing.jpg", "camera/pipe.jpg", "camera/b.jpg"},
       {},
       {"b.jpg"},
       {"b.jpg=b", "p.jpg=p"},
       1,
       0,
       {"missing.jpg", "pipe.jpg"},
       {}},
      {"no album folder on disk: no images folder is made, the file is named",
       {{"camera/a.jpg", "a"}},
       {"camera/a.jpg"},
       {},
       {},
       {},
       0,
       0,
       {"a.jpg"},
       {}},
      {"a folder is appended by its name, as ever, and not copied",
       {{"album/html", "<folder>"}, {"camera/2024", "<folder>"}},
       {"camera/2024"},
       {},
       {"2024"},
       {},
       0,
       0,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder t;
    for (const File& f : c.files) make(t, f);
    QStringList sources;
    for (const QString& d : c.dropped) sources << t.file(d);
    FakePrompt prompt;
    for (bool a : c.answers) prompt.answer(a);
    const std::atomic<bool> cancel{false};
    const ImportReport report =
        PictureImport(AlbumPaths::ofOutputFolder(t.file("album/html")), sources)
            .run(prompt, {}, cancel);
    EXPECT_EQ(report.names, c.names);
    EXPECT_EQ(imagesOf(t), c.images);
    EXPECT_EQ(report.copied, c.copied);
    EXPECT_EQ(prompt.questions.size(), c.questions);
    EXPECT_EQ(fileNames(report.failures), c.failed);
    EXPECT_EQ(report.leftOut, c.leftOut);
    EXPECT_FALSE(report.cancelled());
    // The user hears of failures, and of nothing else.
    EXPECT_EQ(report.message().isEmpty(), c.failed.isEmpty()) << report.message().toStdString();
  }
}

TEST(PictureImport, NamesakeQuestionNamesBothNames) {
  TempFolder t;
  t.write("album/images/DSC0001.JPG", tagged_picture::picture("old"));
  t.write("camera/DSC0001.JPG", tagged_picture::picture("new"));
  FakePrompt prompt{true};
  const std::atomic<bool> cancel{false};
  const ImportReport report = PictureImport(AlbumPaths::ofOutputFolder(t.file("album/html")),
                                            {t.file("camera/DSC0001.JPG")})
                                  .run(prompt, {}, cancel);
  ASSERT_EQ(prompt.questions.size(), 1);
  EXPECT_EQ(prompt.questions[0], namesakeQuestion("DSC0001.JPG", "DSC0001 (2).JPG"));
  EXPECT_TRUE(prompt.questions[0].contains(QStringLiteral("「DSC0001 (2).JPG」")));
  EXPECT_EQ(report.renamed, QStringList{QStringLiteral("DSC0001.JPG → DSC0001 (2).JPG")});
}

TEST(PictureImport, NumberedNames) {
  const struct {
    const char* name;
    int n;
    const char* numbered;
  } cases[] = {
      {"DSC0001.JPG", 2, "DSC0001 (2).JPG"}, {"a.b.jpg", 10, "a.b (10).jpg"},
      {"README", 2, "README (2)"},           {".hidden", 3, ".hidden (3)"},
      {"旅.jpeg", 2, "旅 (2).jpeg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(numberedName(QString::fromUtf8(c.name), c.n), QString::fromUtf8(c.numbered));
}

// Without an output folder there is no images folder: the names are added as they always were,
// and the user is told that nothing was copied.
TEST(PictureImport, WithoutAlbumFolderNamesOnly) {
  TempFolder t;
  t.write("camera/a.jpg", tagged_picture::picture("a"));
  FakePrompt prompt;
  const std::atomic<bool> cancel{false};
  const ImportReport report =
      PictureImport(AlbumPaths::ofOutputFolder({}), {t.file("camera/a.jpg")})
          .run(prompt, {}, cancel);
  EXPECT_EQ(report.names, QStringList{"a.jpg"});
  EXPECT_TRUE(report.noAlbumFolder);
  EXPECT_FALSE(report.message().isEmpty());
}

// A copy keeps the picture's times; the copy is the picture's bytes, whole, even when it spans
// many chunks.
TEST(PictureImport, CopyKeepsBytesAndTimes) {
  TempFolder t;
  t.makeFolder("album/html");
  QByteArray big(5 * 1024 * 1024 + 17, '\0');
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 31 % 251);
  big = tagged_picture::picture(big);
  const QString source = t.write("camera/big.jpg", big);
  const struct timespec times[2] = {{1111111111, 123456789}, {1222222222, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
  FakePrompt prompt;
  const std::atomic<bool> cancel{false};
  const ImportReport report =
      PictureImport(AlbumPaths::ofOutputFolder(t.file("album/html")), {source})
          .run(prompt, {}, cancel);
  ASSERT_EQ(report.names, QStringList{"big.jpg"});
  EXPECT_TRUE(t.read("album/images/big.jpg") == big);
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(t.file("album/images/big.jpg")).constData(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1222222222);
  EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
  EXPECT_EQ(compareFiles(source, t.file("album/images/big.jpg")), Comparison::Same);
}

// A cancel in the middle of a copy leaves no part of that file, starts no further one, and the
// list gets only the names that arrived; a full disk in the middle of a copy leaves no part of
// a file either and is named.
TEST(PictureImport, CancelOrFullDiskMidCopyLeavesNoPartialFile) {
  for (const bool cancelIt : {true, false}) {
    SCOPED_TRACE(cancelIt ? "cancel" : "full disk");
    TempFolder t;
    t.makeFolder("album/html");
    const QString first = t.write("camera/a.jpg", tagged_picture::picture("a"));
    const QString big =
        t.write("camera/big.jpg", tagged_picture::picture(QByteArray(3 * 1024 * 1024, 'b')));
    const QString last = t.write("camera/c.jpg", tagged_picture::picture("c"));
    std::atomic<bool> cancel{false};
    int chunks = 0;
    // The second chunk of the big picture: part of it is in its temporary file by then.
    const ScopedFaultHook hook([&](FileOp op, const QString& path) {
      if (op != FileOp::Write || !path.endsWith(u"big.jpg") || ++chunks != 2) return false;
      if (!cancelIt) return true;
      cancel = true;
      return false;
    });
    FakePrompt prompt;
    const ImportReport report =
        PictureImport(AlbumPaths::ofOutputFolder(t.file("album/html")), {first, big, last})
            .run(prompt, {}, cancel);
    if (cancelIt) {
      EXPECT_EQ(report.names, QStringList{"a.jpg"});
      EXPECT_EQ(report.notStarted, (QStringList{"big.jpg", "c.jpg"}));
      EXPECT_EQ(imagesOf(t), QStringList{"a.jpg=a"});
      EXPECT_TRUE(report.message().contains(u"c.jpg"));
    } else {
      EXPECT_EQ(report.names, (QStringList{"a.jpg", "c.jpg"}));
      EXPECT_EQ(fileNames(report.failures), QStringList{"big.jpg"});
      EXPECT_EQ(imagesOf(t), (QStringList{"a.jpg=a", "c.jpg=c"}));
    }
  }
}

}  // namespace

namespace {

// Names the list file cannot carry come in under one it can, and the user is told; what is no
// picture, by its content, never comes in, whatever its name or a link says; a name the system
// gave with bytes that are no UTF-8 is refused as such.
TEST(PictureImport, HostileNamesAndContents) {
  const QString separator = ImageList::kSeparator;
  const struct {
    QString dropped;  // below camera/ (or album/images/ with "in:")
    QString listed;   // the name the list gets; empty: refused
    bool told;        // named in the message
  } cases[] = {
      {"--filelistend", "_--filelistend (2)", true},  // a namesake holds "_--filelistend"
      {"FilePath=x.jpg", "FilePath=x.jpg", false},
      {"Refresh=0", "Refresh=0", false},
      {"--filelist", "--filelist", false},
      {"cr\rname.jpg", "cr_name.jpg", true},
      {"lf\nname.jpg", "lf_name.jpg", true},
      {"vt\x0Bname.jpg", "vt_name.jpg", true},
      {separator, "_" + separator, true},
      {"in:--filelistend", "_--filelistend (2)", true},
      {"passwd.jpg", "", true},                          // a link to a text file
      {"text.jpg", "", true},
      {"in:notes.jpg", "", true},                        // no picture, though in images already
      {"picture-link.jpg", "picture-link.jpg", false},   // a link to a picture: its bytes
      {u"bad\uFFFD.jpg"_qs, "", true},                   // what Qt makes of a byte 0xFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(visibleName(c.dropped).toStdString());
    TempFolder t;
    t.makeFolder("album/html");
    t.write("album/images/_--filelistend", tagged_picture::picture("other"));
    t.write("album/images/--filelistend", tagged_picture::picture("in"));
    t.write("album/images/notes.jpg", "notes");
    t.write("camera/text.jpg", "root:x:0:0:root:/root:/bin/bash\n");
    t.write("camera/real.png", tagged_picture::picture("real"));
    QFile::link("/etc/passwd", t.file("camera/passwd.jpg"));
    QFile::link(t.file("camera/real.png"), t.file("camera/picture-link.jpg"));
    const bool inside = c.dropped.startsWith(u"in:");
    const QString name = inside ? c.dropped.mid(3) : c.dropped;
    if (!inside && !QFileInfo::exists(t.file("camera/" + name)) && !name.contains(QChar(0xFFFD)))
      t.write("camera/" + name, tagged_picture::picture("hostile"));
    const QString source = t.file((inside ? "album/images/" : "camera/") + name);
    FakePrompt prompt{true};
    const std::atomic<bool> cancel{false};
    const ImportReport report = PictureImport(AlbumPaths::ofOutputFolder(t.file("album/html")),
                                              {source})
                                    .run(prompt, {}, cancel);
    EXPECT_EQ(report.names, c.listed.isEmpty() ? QStringList{} : QStringList{c.listed});
    EXPECT_EQ(report.failures.size(), c.listed.isEmpty() ? 1 : 0);
    const QString message = report.message();
    EXPECT_EQ(!message.isEmpty(), c.told) << message.toStdString();
    if (!c.listed.isEmpty()) {
      EXPECT_TRUE(t.read("album/images/" + c.listed).startsWith(tagged_picture::prefix()));
      EXPECT_FALSE(QFileInfo(t.file("album/images/" + c.listed)).isSymLink());
      if (c.told) {
        EXPECT_TRUE(message.contains(c.listed)) << message.toStdString();
      }
    }
    if (c.listed.isEmpty() && !inside) {
      EXPECT_EQ(t.names("album/images"),
                (QStringList{"--filelistend", "_--filelistend", "notes.jpg"}));
    }
    // A message line stays one line: the name's control characters are shown, not kept.
    for (const QString& line : message.split(u'\r')) EXPECT_FALSE(line.contains(u'\n'));
  }
  // The real reasons, not a missing file's.
  TempFolder t;
  t.makeFolder("album/html");
  t.write("camera/text.jpg", "plain text");
  FakePrompt prompt;
  const std::atomic<bool> cancel{false};
  const ImportReport report =
      PictureImport(AlbumPaths::ofOutputFolder(t.file("album/html")),
                    {t.file("camera/text.jpg"), t.file(u"camera/bad\uFFFD.jpg"_qs)})
          .run(prompt, {}, cancel);
  ASSERT_EQ(report.failures.size(), 2);
  EXPECT_TRUE(report.failures[0].reason.contains(u"画像ファイルではありません"));
  EXPECT_TRUE(report.failures[1].reason.contains(u"UTF-8"));
}

}  // namespace
