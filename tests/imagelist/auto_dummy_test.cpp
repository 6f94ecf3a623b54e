/*
 * Checks the command that gives each landscape picture a row of its own, with a dummy entry beside
 * it, in a list laid out two to a row, and the orientation test it relies on. Lists are written as
 * text by fill and read back by show: "|" is a separator line, "*" marks a selected entry, D is a
 * dummy and S a spacer. One table of arrangements runs by name, by size through a fake probe, and
 * twice in a row, so a line added to it is tested in three ways. The later tests write pictures
 * and unreadable files into a temporary album and measure them with HeaderPictureProbe.
 */
#include "imagelist/auto_dummy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>

#include "imagelist/list_notation.h"
#include "imagelist/list_procedures.h"
#include "support/exif_jpeg.h"

using namespace album;

using exif_jpeg::withExifOrientation;
using list_notation::fill;
using list_notation::show;

namespace {

// Gives UTF-8, so that results can be compared with the plain strings of the tables and are
// readable in a failure.
std::string str(const QString& s) { return s.toStdString(); }

// Answers no to each question and keeps the texts, so a test can tell a silent command from one
// that spoke.
class RecordingPrompt : public Prompt {
 public:
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString& text) override {
    questions << text;
    return false;
  }
  QStringList messages;
  QStringList questions;
};

// Sizes by file name, and how often each path was asked for.
class FakeProbe : public PictureProbe {
 public:
  // The count goes up before the lookup and under the full path, so requests for unknown files are
  // counted too. Sizes are found by the last path component alone; a name without a size acts like
  // an unreadable file.
  std::optional<QSize> size(const QString& path) override {
    ++asked[path];
    const QString name = path.section(u'/', -1);
    if (!sizes.contains(name)) return std::nullopt;
    return sizes.value(name);
  }
  QHash<QString, QSize> sizes;
  QHash<QString, int> asked;
};

// The refresh option on.
ListOptions optionsWith(int T, LandscapeTest test) {
  // T is the number of entries in a row. The first refresh is the one expected after this command,
  // the second the one after a move.
  return {T, PreviewRefresh::ShowCurrentPage, PreviewRefresh::ReloadShownPage, test};
}

// Lets a failed comparison print a word instead of a number. The switch has no default, so a
// compiler can warn when an enumerator is added; "?" is left for values outside the enumeration.
std::string name(Orientation o) {
  switch (o) {
    case Orientation::NoFile:
      return "NoFile";
    case Orientation::Portrait:
      return "Portrait";
    case Orientation::Landscape:
      return "Landscape";
    case Orientation::Square:
      return "Square";
  }
  return "?";
}

// Encodes into memory rather than into a file, so that callers can add an orientation tag or cut
// the bytes short before writing them.
QByteArray jpegBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return bytes;
}

// One plain colour is enough, since the tests look at width and height alone.
QImage picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::gray);
  return image;
}

// A failed ASSERT leaves this helper but not the test that called it, which then goes on without
// the file.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// An album folder: base/html is the output folder, base/images the images folder.
struct Album {
  // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
  // constructor.
  Album() {
    EXPECT_TRUE(QDir().mkpath(images()));
    EXPECT_TRUE(QDir().mkpath(output()));
  }
  QString output() const { return tmp.path() + QStringLiteral("/html"); }
  QString images() const { return tmp.path() + QStringLiteral("/images"); }
  QString image(const QString& name) const { return images() + u'/' + name; }
  // Deletes the folder with everything in it when the Album goes out of scope, so paths taken from
  // it are good only until then.
  QTemporaryDir tmp;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The walk by name

struct WalkCase {
  const char* name;
  const char* before;
  const char* after;
};

// In the first case a and bH share a row. bH takes the place of a and gets a dummy behind it, so a
// opens the next row and is joined by c; d and eH go the same way. A landscape picture already
// first in its row, like dH in the third case, gets just the dummy. Marks belong to positions: in
// "*a bH" the mark of place 0 ends up on bH.
const WalkCase kWalkCases[] = {
    {"landscape pictures get rows of their own", "a bH c d eH", "bH D | a c | eH D | d"},
    {"every picture landscape", "aH bH cH", "aH D | bH D | cH D"},
    {"the last entry is examined too", "a b c dH", "a b | dH D | c"},
    {"a single portrait picture", "a", "a"},
    {"a single landscape picture", "aH", "aH D"},
    {"only dummy entries and separator lines", "D | D", ""},
    {"spacer entries fill places like portraits", "S aH b", "aH D | S b"},
    {"lower-case h is not landscape, a bare H is", "photoh.jpg H.jpg", "H.jpg D | photoh.jpg"},
    {"dummy entries and separator lines go first", "a D | bH c", "bH D | a c"},
    {"the file part decides, the comment not", "xH.jpg/a_commentH a", "xH.jpg/a_commentH D | a"},
    {"a comment ending in H does not", "x.jpg/H a", "x.jpg/H a"},
    {"the extension is not the base name", "a.H b", "a.H b"},
    {"the mark stays with its position", "*a bH", "*bH D | a"},
    {"the displaced entry takes the landscape's mark", "a *bH", "bH D | *a"},
};

// By name, a picture is landscape when its base name ends in a capital H, so neither an output
// folder nor the probe is needed: the folder is empty here and any request to the probe is a
// failure.
TEST(AutoDummyInsert, WalkByName) {
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    FakeProbe probe;
    RecordingPrompt prompt;
    const CommandOutcome out =
        autoDummyInsert(list, optionsWith(2, LandscapeTest::ByName), QString(), probe, prompt);
    EXPECT_EQ(str(show(list)), c.after);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(probe.asked.isEmpty()) << "the name test opens no file";
    // The whole outcome is compared, so the fields not set here must have kept their defaults.
    CommandOutcome expected;
    expected.thumbView = true;
    expected.focusList = true;
    expected.refresh = PreviewRefresh::ShowCurrentPage;
    EXPECT_EQ(out, expected);
  }
}

// The same arrangements told by size: a name ending in H stands for a picture 4 × 3, every
// other one for 3 × 4. Each name is measured once, though a displaced entry is examined twice.
TEST(AutoDummyInsert, WalkBySizeThroughTheProbe) {
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.name);
    Album album;
    FakeProbe probe;
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    // A set, because the check at the end expects one request for each file name, not for each
    // entry.
    QSet<QString> names;
    for (const QString& entry : list.entries()) {
      const QString file = GetFN(entry);
      // Special entries get no file and no size here and are left out of the count of requests.
      if (isSpecialEntry(file)) continue;
      names << file;
      // The content is of no account, as FakeProbe answers by name and does not open the file.
      writeFile(album.image(file), "x");
      // The name rule picks the size, so the results expected by name hold for the sizes as well.
      probe.sizes[file] = isLandscapeByName(file) ? QSize(4, 3) : QSize(3, 4);
    }
    RecordingPrompt prompt;
    autoDummyInsert(list, optionsWith(2, LandscapeTest::BySize), album.output(), probe, prompt);
    EXPECT_EQ(str(show(list)), c.after);
    for (const QString& name : names)
      EXPECT_EQ(probe.asked.value(album.image(name)), 1) << str(name);
  }
}

// This holds because old dummy entries and separator lines are taken out before the walk: "bH D |
// a c" goes back to bH, a, c, from which the same rows are built again.
TEST(AutoDummyInsert, RunningTwiceGivesTheSameList) {
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    FakeProbe probe;
    RecordingPrompt prompt;
    autoDummyInsert(list, optionsWith(2, LandscapeTest::ByName), QString(), probe, prompt);
    const QString once = show(list);
    autoDummyInsert(list, optionsWith(2, LandscapeTest::ByName), QString(), probe, prompt);
    EXPECT_EQ(show(list), once);
  }
}

// The refusal has to come before any change. The list holds a dummy and a separator line, both of
// which the command would otherwise have removed, and it must still read the same afterwards.
TEST(AutoDummyInsert, RefusedUnlessTwoPerRow) {
  for (int T : {1, 3, 9}) {
    for (LandscapeTest mode : {LandscapeTest::ByName, LandscapeTest::BySize}) {
      ImageList list;
      fill(list, "a bH | D");
      FakeProbe probe;
      RecordingPrompt prompt;
      const CommandOutcome out =
          autoDummyInsert(list, optionsWith(T, mode), QString(), probe, prompt);
      EXPECT_EQ(str(show(list)), "a bH | D") << T << int(mode);
      EXPECT_EQ(prompt.messages, QStringList{kAdiNeedsTwoColumns});
      EXPECT_EQ(out, CommandOutcome{});
    }
  }
}

// Three per row would be refused with a message, so the silence shows that the empty list is
// noticed before the row length is.
TEST(AutoDummyInsert, EmptyListDoesNothingSilently) {
  ImageList list;
  FakeProbe probe;
  RecordingPrompt prompt;
  EXPECT_EQ(autoDummyInsert(list, optionsWith(3, LandscapeTest::ByName), QString(), probe, prompt),
            CommandOutcome{});
  EXPECT_TRUE(prompt.messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// TateYokoCheck and the probe, with pictures written here

TEST(TateYokoCheck, RealPictures) {
  Album album;
  picture(64, 48).save(album.image("land.png"));
  picture(48, 64).save(album.image("port.png"));
  picture(50, 50).save(album.image("square.bmp"));
  writeFile(album.image("land.jpg"), jpegBytes(64, 48));
  // Orientations 6 and 8 are quarter turns: 64 × 48 as stored is shown as 48 × 64 and counts as
  // portrait, and the upright 48 × 64 becomes landscape. Orientation 3 is a half turn and leaves
  // the sides as they are.
  writeFile(album.image("rot90.jpg"), withExifOrientation(jpegBytes(64, 48), 6));
  writeFile(album.image("rot270.jpg"), withExifOrientation(jpegBytes(64, 48), 8, true));
  writeFile(album.image("rot180.jpg"), withExifOrientation(jpegBytes(64, 48), 3));
  writeFile(album.image("portrot.jpg"), withExifOrientation(jpegBytes(48, 64), 6));
  writeFile(album.image("text.jpg"), "this is no picture");
  writeFile(album.image("empty.jpg"), "");
  ASSERT_TRUE(QDir().mkpath(album.image("folder.jpg")));
  // A landscape picture outside the images folder that a crafted name would reach.
  picture(64, 48).save(album.tmp.path() + "/outside.png");

  // NoFile covers what cannot be read as a picture, what is missing, a folder under a picture's
  // name, and names that are empty or point out of the images folder. The last are refused
  // although ../outside.png exists and could be measured.
  const struct {
    const char* file;
    Orientation expected;
  } cases[] = {
      {"land.png", Orientation::Landscape},
      {"port.png", Orientation::Portrait},
      {"square.bmp", Orientation::Square},
      {"land.jpg", Orientation::Landscape},
      {"rot90.jpg", Orientation::Portrait},
      {"rot270.jpg", Orientation::Portrait},
      {"rot180.jpg", Orientation::Landscape},
      {"portrot.jpg", Orientation::Landscape},
      {"text.jpg", Orientation::NoFile},
      {"empty.jpg", Orientation::NoFile},
      {"folder.jpg", Orientation::NoFile},
      {"missing.jpg", Orientation::NoFile},
      {"..", Orientation::NoFile},
      {"../outside.png", Orientation::NoFile},
      {"..\\outside.png", Orientation::NoFile},
      {"", Orientation::NoFile},
  };
  // One probe serves all cases, so an answer must not depend on the paths asked for before.
  HeaderPictureProbe probe;
  for (const auto& c : cases) {
    EXPECT_EQ(name(TateYokoCheck(album.output(), QString::fromUtf8(c.file), probe)),
              name(c.expected))
        << c.file;
  }
  // The same picture with an output folder that has no parent: no images folder at all.
  for (const char* output : {"", "html", "フォルダが存在しません"})
    EXPECT_EQ(name(TateYokoCheck(QString::fromUtf8(output), "land.png", probe)),
              name(Orientation::NoFile))
        << output;
}

// Every EXIF orientation, in both byte orders: 5 to 8 turn the picture a quarter.
TEST(HeaderPictureProbe, HonoursEveryOrientation) {
  Album album;
  const QByteArray stored = jpegBytes(40, 30);
  HeaderPictureProbe probe;
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      // Each pair of orientation and byte order gets a path of its own: orientation 6 in
      // big-endian order is o61.jpg.
      const QString path = album.image(QStringLiteral("o%1%2.jpg").arg(orientation).arg(bigEndian));
      writeFile(path, withExifOrientation(stored, orientation, bigEndian));
      const QSize expected = orientation >= 5 ? QSize(30, 40) : QSize(40, 30);
      EXPECT_EQ(probe.size(path), expected) << orientation << " bigEndian=" << bigEndian;
    }
  }
}

// The probe itself opens regular files only: a pipe under a picture's name would block it.
TEST(HeaderPictureProbe, NothingFromWhatIsNoPictureFile) {
  Album album;
  // Opening a pipe for reading waits until somebody writes to it, so a probe that tried would make
  // this test hang rather than fail.
  ASSERT_EQ(::mkfifo(QFile::encodeName(album.image("pipe.jpg")).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(album.image("folder.png")));
  writeFile(album.image("text.png"), "no picture");
  // Twenty bytes end before the frame header, the part of a JPEG that holds width and height.
  writeFile(album.image("cut.jpg"), jpegBytes(40, 30).left(20));
  HeaderPictureProbe probe;
  for (const char* name : {"pipe.jpg", "folder.png", "text.png", "cut.jpg", "missing.jpg"})
    EXPECT_EQ(probe.size(album.image(name)), std::nullopt) << name;
}

// A phone photo stored 4032 × 3024 and turned by its orientation tag is portrait. Its data is
// cut off after the header: the probe must not need it.
TEST(HeaderPictureProbe, PhonePhotoReadFromItsHeaderAlone) {
  Album album;
  QByteArray photo = withExifOrientation(jpegBytes(4032, 3024), 6);
  // FF DA is the JPEG marker at which the compressed data starts. The frame header with the size
  // comes before it, so cutting 64 bytes later keeps all that the probe needs.
  const qsizetype scan = photo.indexOf(QByteArray("\xFF\xDA", 2));
  // Without a marker indexOf gives -1, and the photo would be cut to 63 bytes without notice.
  ASSERT_GT(scan, 0);
  photo.truncate(scan + 64);
  writeFile(album.image("IMG_0001.JPG"), photo);
  HeaderPictureProbe probe;
  EXPECT_EQ(probe.size(album.image("IMG_0001.JPG")), QSize(3024, 4032));
  EXPECT_EQ(name(TateYokoCheck(album.output(), "IMG_0001.JPG", probe)),
            name(Orientation::Portrait));
}

// By size with real pictures: the walk goes on past files that are missing, unreadable or
// unreachable, and treats them like portraits.
TEST(AutoDummyInsert, BySizeWithRealPictures) {
  Album album;
  picture(64, 48).save(album.image("land.png"));
  picture(48, 64).save(album.image("port.png"));
  picture(50, 50).save(album.image("sq.png"));
  writeFile(album.image("phone.jpg"), withExifOrientation(jpegBytes(64, 48), 6));
  writeFile(album.image("bad.jpg"), "garbage");
  // No GIF writer here: PNG bytes under the name, which the reader tells by their content.
  picture(64, 48).save(album.image("spacer.gif"), "PNG");

  // In the first case land.png moves in front of port.png, which is then joined by sq.png: a
  // square picture takes one place like a portrait. In the third, land.png is already first in its
  // row after two unreadable entries, so nothing is displaced and just the dummy is added.
  const struct {
    const char* name;
    const char* before;
    const char* after;
  } cases[] = {
      {"landscape second in its pair", "port.png land.png sq.png", "land.png D | port.png sq.png"},
      {"a turned phone photo is portrait", "phone.jpg land.png", "land.png D | phone.jpg"},
      {"unreadable and missing files are passed over", "bad.jpg missing.jpg land.png",
       "bad.jpg missing.jpg | land.png D"},
      {"a spacer.gif counts by its picture", "a S", "S D | a"},
      {"a name outside the folder is not measured", "port.png ..", "port.png .."},
  };
  HeaderPictureProbe probe;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    RecordingPrompt prompt;
    autoDummyInsert(list, optionsWith(2, LandscapeTest::BySize), album.output(), probe, prompt);
    EXPECT_EQ(str(show(list)), c.after);
  }
}
