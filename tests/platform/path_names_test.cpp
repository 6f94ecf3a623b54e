// Names of paths, worked out on the text alone.
#include "platform/path_names.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

// One row of the table: a path and the four parts expected from it. The texts are UTF-8 and are
// decoded with fromUtf8 before comparing, so the Japanese names compare as characters.
struct NameCase {
  const char* path;
  const char* fileName;
  const char* baseName;
  const char* extension;
  const char* parent;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase; without it a failing row would be shown as raw bytes instead of its path.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class PathNames : public testing::TestWithParam<NameCase> {};

TEST_P(PathNames, SplitAsTheFileSystemObjectDoes) {
  const NameCase& c = GetParam();
  const QString path = QString::fromUtf8(c.path);
  EXPECT_EQ(GetFileName(path), QString::fromUtf8(c.fileName));
  EXPECT_EQ(GetBaseName(path), QString::fromUtf8(c.baseName));
  EXPECT_EQ(GetExtensionName(path), QString::fromUtf8(c.extension));
  EXPECT_EQ(GetParentFolderName(path), QString::fromUtf8(c.parent));
}

// The extension starts after the last dot of the file name alone: "a.b.jpg" gives "a.b" and "jpg",
// while the dot in "dir.v2/photo" counts for nothing. A trailing separator is dropped before
// splitting. The parent of "/a.jpg" is "/", but "/" itself has an empty parent.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathNames,
    testing::Values(
        //        path                     file name       base         ext     parent
        NameCase{"", "", "", "", ""}, NameCase{"photo", "photo", "photo", "", ""},
        NameCase{"a.b.jpg", "a.b.jpg", "a.b", "jpg", ""},
        NameCase{"/home/u/album/html", "html", "html", "", "/home/u/album"},
        NameCase{"/home/u/album/html/", "html", "html", "", "/home/u/album"},
        NameCase{"/home/u/frn.ini", "frn.ini", "frn", "ini", "/home/u"},
        NameCase{"/home/u/X.FRN", "X.FRN", "X", "FRN", "/home/u"},
        NameCase{"/a.jpg", "a.jpg", "a", "jpg", "/"}, NameCase{"/", "", "", "", ""},
        NameCase{"//", "", "", "", ""}, NameCase{"a//b.txt", "b.txt", "b", "txt", "a"},
        NameCase{"dir.v2/photo", "photo", "photo", "", "dir.v2"},
        NameCase{"photo.", "photo.", "photo", "", ""},
        NameCase{".hidden", ".hidden", "", "hidden", ""},
        NameCase{"./title.html", "title.html", "title", "html", "."},
        NameCase{"画像/夕焼け.jpg", "夕焼け.jpg", "夕焼け", "jpg", "画像"},
        // A path stored on Windows splits where its user expects.
        NameCase{"C:\\album\\html", "html", "html", "", "C:\\album"},
        NameCase{"D:\\album\\html\\", "html", "html", "", "D:\\album"}));

// A walk up the parents ends, whatever the path.
TEST(PathNames, WalkingUpTheParentsEnds) {
  for (const char* start : {"/a/b/c/", "a/b", "C:\\x\\y", "/", "x"}) {
    QString p = QString::fromUtf8(start);
    int steps = 0;
    // An empty parent ends the walk: "/a/b/c/" goes to "/a/b", "/a", "/" and then "", four steps.
    // The limit of 10 turns a parent that never becomes empty into a failure below instead of a
    // hang.
    while (!p.isEmpty() && steps < 10) {
      p = GetParentFolderName(p);
      ++steps;
    }
    EXPECT_LT(steps, 10) << start;
  }
}

// A folder that already ends in "/" gets no second one, so "/" and "x" give "/x".
TEST(PathNames, JoinPutsOneSeparatorBetween) {
  struct {
    const char* folder;
    const char* name;
    const char* joined;
  } const cases[] = {
      {"/home/u/album/html", "index.html", "/home/u/album/html/index.html"},
      {"/home/u/app/", "frn.ini", "/home/u/app/frn.ini"},  // the application folder ends in "/"
      {"/", "x", "/x"},
      {"rel", "a.jpg", "rel/a.jpg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(joinPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)),
              QString::fromUtf8(c.joined))
        << c.folder << " + " << c.name;
}

TEST(PathNames, PlainFileNamesAddressAFileDirectlyInAFolder) {
  struct {
    // Held as a QString because the last case has a NUL inside, where a plain C string would end.
    QString name;
    bool plain;
  } const cases[] = {
      {u"IMG_0012.jpg"_qs, true},
      {u"夕焼け.jpg"_qs, true},
      {u".hidden"_qs, true},
      {u"a..b"_qs, true},
      {u""_qs, false},
      {u"."_qs, false},
      {u".."_qs, false},
      {u"../etc/passwd"_qs, false},
      {u"sub/a.jpg"_qs, false},
      {u"/abs"_qs, false},
      {u"a\\b"_qs, false},
      {u"a"_qs + QChar(0) + u"b"_qs, false},
  };
  for (const auto& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name.toStdString();
}

}  // namespace
