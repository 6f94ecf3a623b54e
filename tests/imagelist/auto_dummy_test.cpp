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

using list_notation::fill;
using list_notation::show;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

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
  std::optional<QSize> size(const QString& path) override {
    ++asked[path];
    const QString name = path.section(u'/', -1);
    if (!sizes.contains(name)) return std::nullopt;
    return sizes.value(name);
  }
  QHash<QString, QSize> sizes;
  QHash<QString, int> asked;
};

Settings settingsWith(int T, const char* hvCheck) {
  Settings s = Settings::defaults();
  s.ThumbnailCount = T;
  s.HVCheck = QString::fromLatin1(hvCheck);
  s.RefreshFlag = QStringLiteral("1");
  return s;
}

QByteArray jpegBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return bytes;
}

// The JPEG with an APP1 "Exif" segment right after its start marker, holding one IFD with the
// orientation tag (0x0112, SHORT), in little- or big-endian byte order.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, bool bigEndian = false) {
  auto u16 = [bigEndian](int v) {
    QByteArray b(2, '\0');
    b[bigEndian ? 0 : 1] = char(v >> 8);
    b[bigEndian ? 1 : 0] = char(v);
    return b;
  };
  auto u32 = [&u16, bigEndian](int v) {
    return bigEndian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16);
  };
  QByteArray tiff = bigEndian ? QByteArray("MM") : QByteArray("II");
  tiff += u16(42) + u32(8);                                           // header, IFD0 at offset 8
  tiff += u16(1);                                                     // one entry
  tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);  // orientation, SHORT
  tiff += u32(0);                                                     // no further IFD
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment;
  segment += char(0xFF);
  segment += char(0xE1);
  segment += char((body.size() + 2) >> 8);
  segment += char((body.size() + 2) & 0xFF);
  segment += body;
  return jpeg.left(2) + segment + jpeg.mid(2);
}

QImage picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::gray);
  return image;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// An album folder: base/html is the output folder, base/images the images folder.
struct Album {
  Album() {
    EXPECT_TRUE(QDir().mkpath(images()));
    EXPECT_TRUE(QDir().mkpath(output()));
  }
  QString output() const { return tmp.path() + QStringLiteral("/html"); }
  QString images() const { return tmp.path() + QStringLiteral("/images"); }
  QString image(const QString& name) const { return images() + u'/' + name; }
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

TEST(AutoDummyInsert, WalkByName) {
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    FakeProbe probe;
    RecordingPrompt prompt;
    const CommandOutcome out =
        autoDummyInsert(list, settingsWith(2, "name"), QString(), probe, prompt);
    EXPECT_EQ(str(show(list)), c.after);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(probe.asked.isEmpty()) << "the name test opens no file";
    CommandOutcome expected;
    expected.thumbView = true;
    expected.focusList = true;
    expected.refreshMode = 1;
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
    QSet<QString> names;
    for (const QString& entry : list.entries()) {
      const QString file = GetFN(entry);
      if (isSpecialEntry(file)) continue;
      names << file;
      writeFile(album.image(file), "x");
      probe.sizes[file] = isLandscapeByName(file) ? QSize(4, 3) : QSize(3, 4);
    }
    RecordingPrompt prompt;
    autoDummyInsert(list, settingsWith(2, "size"), album.output(), probe, prompt);
    EXPECT_EQ(str(show(list)), c.after);
    for (const QString& name : names)
      EXPECT_EQ(probe.asked.value(album.image(name)), 1) << str(name);
  }
}

TEST(AutoDummyInsert, RunningTwiceGivesTheSameList) {
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    fill(list, QString::fromUtf8(c.before));
    FakeProbe probe;
    RecordingPrompt prompt;
    autoDummyInsert(list, settingsWith(2, "name"), QString(), probe, prompt);
    const QString once = show(list);
    autoDummyInsert(list, settingsWith(2, "name"), QString(), probe, prompt);
    EXPECT_EQ(show(list), once);
  }
}

TEST(AutoDummyInsert, RefusedUnlessTwoPerRow) {
  for (int T : {1, 3, 9}) {
    for (const char* mode : {"name", "size"}) {
      ImageList list;
      fill(list, "a bH | D");
      FakeProbe probe;
      RecordingPrompt prompt;
      const CommandOutcome out =
          autoDummyInsert(list, settingsWith(T, mode), QString(), probe, prompt);
      EXPECT_EQ(str(show(list)), "a bH | D") << T << mode;
      EXPECT_EQ(prompt.messages, QStringList{kAdiNeedsTwoColumns});
      EXPECT_EQ(out, CommandOutcome{});
    }
  }
}

TEST(AutoDummyInsert, EmptyListDoesNothingSilently) {
  ImageList list;
  FakeProbe probe;
  RecordingPrompt prompt;
  EXPECT_EQ(autoDummyInsert(list, settingsWith(3, "name"), QString(), probe, prompt),
            CommandOutcome{});
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST(AutoDummyInsert, AnyOtherModeThanNameMeansSize) {
  for (const char* mode : {"size", "Name", "", "name "}) {
    Album album;
    writeFile(album.image("w.png"), "x");
    FakeProbe probe;
    probe.sizes["w.png"] = QSize(10, 5);
    ImageList list;
    fill(list, "a w.png");
    RecordingPrompt prompt;
    autoDummyInsert(list, settingsWith(2, mode), album.output(), probe, prompt);
    EXPECT_EQ(str(show(list)), "w.png D | a") << mode;
  }
}

// ---------------------------------------------------------------------------------------------
// TateYokoCheck and the probe, with pictures written here

TEST(TateYokoCheck, RealPictures) {
  Album album;
  picture(64, 48).save(album.image("land.png"));
  picture(48, 64).save(album.image("port.png"));
  picture(50, 50).save(album.image("square.bmp"));
  writeFile(album.image("land.jpg"), jpegBytes(64, 48));
  writeFile(album.image("rot90.jpg"), withExifOrientation(jpegBytes(64, 48), 6));
  writeFile(album.image("rot270.jpg"), withExifOrientation(jpegBytes(64, 48), 8, true));
  writeFile(album.image("rot180.jpg"), withExifOrientation(jpegBytes(64, 48), 3));
  writeFile(album.image("portrot.jpg"), withExifOrientation(jpegBytes(48, 64), 6));
  writeFile(album.image("text.jpg"), "this is no picture");
  writeFile(album.image("empty.jpg"), "");
  ASSERT_TRUE(QDir().mkpath(album.image("folder.jpg")));
  // A landscape picture outside the images folder that a crafted name would reach.
  picture(64, 48).save(album.tmp.path() + "/outside.png");

  const struct {
    const char* file;
    const QString& expected;
  } cases[] = {
      {"land.png", kYoko},    {"port.png", kTate},         {"square.bmp", kOnaji},
      {"land.jpg", kYoko},    {"rot90.jpg", kTate},        {"rot270.jpg", kTate},
      {"rot180.jpg", kYoko},  {"portrot.jpg", kYoko},      {"text.jpg", kNoFile},
      {"empty.jpg", kNoFile}, {"folder.jpg", kNoFile},     {"missing.jpg", kNoFile},
      {"..", kNoFile},        {"../outside.png", kNoFile}, {"..\\outside.png", kNoFile},
      {"", kNoFile},
  };
  HeaderPictureProbe probe;
  for (const auto& c : cases) {
    EXPECT_EQ(str(TateYokoCheck(album.output(), QString::fromUtf8(c.file), probe)), str(c.expected))
        << c.file;
  }
  // The same picture with an output folder that has no parent: no images folder at all.
  for (const char* output : {"", "html", "フォルダが存在しません"})
    EXPECT_EQ(str(TateYokoCheck(QString::fromUtf8(output), "land.png", probe)), str(kNoFile))
        << output;
}

// Every EXIF orientation, in both byte orders: 5 to 8 turn the picture a quarter.
TEST(HeaderPictureProbe, HonoursEveryOrientation) {
  Album album;
  const QByteArray stored = jpegBytes(40, 30);
  HeaderPictureProbe probe;
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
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
  ASSERT_EQ(::mkfifo(QFile::encodeName(album.image("pipe.jpg")).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(album.image("folder.png")));
  writeFile(album.image("text.png"), "no picture");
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
  const qsizetype scan = photo.indexOf(QByteArray("\xFF\xDA", 2));
  ASSERT_GT(scan, 0);
  photo.truncate(scan + 64);
  writeFile(album.image("IMG_0001.JPG"), photo);
  HeaderPictureProbe probe;
  EXPECT_EQ(probe.size(album.image("IMG_0001.JPG")), QSize(3024, 4032));
  EXPECT_EQ(str(TateYokoCheck(album.output(), "IMG_0001.JPG", probe)), str(kTate));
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
    autoDummyInsert(list, settingsWith(2, "size"), album.output(), probe, prompt);
    EXPECT_EQ(str(show(list)), c.after);
  }
}
