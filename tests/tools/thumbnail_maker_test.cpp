/*
 * Runs thumbnail jobs on throwaway album folders and checks the report, the files written and, for
 * the command line, the exit status and error output. Test pictures are painted in memory, encoded
 * to bytes and written under images; a job is then given the output folder and a list of names,
 * and finds images and thumbnails beside that folder. File times, symbolic links and a rename
 * fault are set up before the run, because the job's decisions depend on what it finds on disk.
 * Helpers that check with fatal assertions end only themselves, so a test continues after one
 * fails.
 */
#include "tools/thumbnail_maker.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <optional>

#include "imagelist/album_paths.h"
#include "imagelist/image_list.h"
#include "imagelist/picture_facts.h"
#include "platform/fault_hook.h"
#include "platform/path_names.h"
#include "platform/text_file.h"
#include "settings/settings_store.h"
#include "support/exif_jpeg.h"
#include "support/log_capture.h"
#include "support/settings_text.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_size.h"

using namespace album;

using exif_jpeg::withExifOrientation;

namespace {

// Four quadrants of distinct colours, so that a turned or mirrored thumbnail shows.
const QColor kTopLeft = Qt::red;
const QColor kTopRight = Qt::green;
const QColor kBottomLeft = Qt::blue;
const QColor kBottomRight = Qt::white;

// The right and bottom parts take w - w / 2 and h - h / 2, so an odd side is still covered to the
// last pixel: a width of 5 splits into 2 and 3. A gap would show uninitialised pixels, since a
// QImage made from a size is not cleared.
QImage quadrants(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  const int w = size.width(), h = size.height();
  p.fillRect(0, 0, w / 2, h / 2, kTopLeft);
  p.fillRect(w / 2, 0, w - w / 2, h / 2, kTopRight);
  p.fillRect(0, h / 2, w / 2, h - h / 2, kBottomLeft);
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, kBottomRight);
  return image;
}

// The writer goes through a buffer into the returned array, so pictures of one format can be
// stored under the name of another. The high quality keeps JPEG colour shifts well within the
// tolerance of near().
QByteArray encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(95);
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  return bytes;
}

// An existing file is truncated. The file is flushed and closed when f goes out of scope, so a
// setModified() that follows is not undone by a late write.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// setFileTime() needs an open file, and ReadWrite opens it without truncating the content. Call
// this after the last write to the file, as writing moves its time to the present.
void setModified(const QString& path, const QDateTime& when) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString& path) { return QFileInfo(path).lastModified(); }

// The colours compared here differ by 255 in at least one channel, for example red and white in
// green and blue, so a tolerance below 60 absorbs JPEG loss and scaling yet cannot take one
// quadrant for another.
bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60 &&
         std::abs(a.blue() - b.blue()) < 60;
}

// Temporary files of the atomic writes that were left behind.
QStringList leftovers(const QString& folder) {
  // QDir::Hidden is needed to list names that begin with a dot; without it such temporary files
  // would go unnoticed and the check would pass.
  return QDir(folder).entryList({QStringLiteral("*.fern-*")}, QDir::Files | QDir::Hidden);
}

// An album folder: <root>/html (output), <root>/images, <root>/thumbnails made by the run.
class Album {
 public:
  // Creates only html and images. The thumbnail folders are left out on purpose: tests check
  // whether a run made them, and those that need one beforehand create it themselves. The
  // temporary folder and all in it go when the object is destroyed.
  Album() {
    EXPECT_TRUE(m_dir.isValid());
    QDir(root()).mkpath(QStringLiteral("html"));
    QDir(root()).mkpath(QStringLiteral("images"));
  }
  QString root() const { return m_dir.path(); }
  QString output() const { return root() + QStringLiteral("/html"); }
  QString images() const { return root() + QStringLiteral("/images"); }
  QString thumbnails() const { return root() + QStringLiteral("/thumbnails"); }
  QString picture(const QString& name) const { return images() + u'/' + name; }
  // Takes the picture's name, not the thumbnail's: a.jpg leads to thumbnails/a.jpg.jpg.
  QString thumbnail(const QString& name) const {
    return thumbnails() + u'/' + thumbnailFileName(name);
  }
  // The smaller copy has the same file name as the thumbnail and differs only by its folder.
  QString smallThumbnail(const QString& name) const {
    return root() + QStringLiteral("/thumbnails-small/") + thumbnailFileName(name);
  }
  void addPicture(const QString& name, const QByteArray& bytes) const {
    writeBytes(picture(name), bytes);
  }
  void addJpeg(const QString& name, QSize size = {300, 200}) const {
    addPicture(name, encode(quadrants(size), "jpeg"));
  }
  // Runs without a progress callback and with a cancel flag that stays false. Tests that watch
  // progress or cancel build a ThumbnailJob themselves.
  ThumbnailReport run(const QStringList& names, int threads = 0,
                      const QString& templateFolder = {}) const {
    const std::atomic<bool> cancel{false};
    return ThumbnailJob(output(), templateFolder, names).run({}, cancel, threads);
  }

 private:
  QTemporaryDir m_dir;
};

// Gives the lines of the whole report, as the message printed when an expectation fails.
std::string failuresText(const ThumbnailReport& r) { return r.lines().join(u'\n').toStdString(); }

// --- the picture turned upright and scaled -----------------------------------------------

struct ShapeCase {
  const char* label;
  QSize raw;          // as stored
  int orientation;    // EXIF orientation, 0 for no EXIF segment
  QSize expected;     // the thumbnail
  QColor corners[4];  // top-left, top-right, bottom-left, bottom-right of the thumbnail
};

// Each case becomes one picture, and all go through a single run. The expected side is scaled and
// rounded: 300 x 200 gives 200 * 160 / 300 = 106.67, so 107. The turned cases list the stored
// colours as they end up: with orientation 6 the stored bottom-left becomes the top-left.
TEST(ThumbnailMaker, ShapesAndOrientations_UprightWithLongerSide160) {
  const ShapeCase cases[] = {
      {"landscape", {300, 200}, 0, {160, 107}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
      {"portrait", {200, 300}, 0, {107, 160}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
      {"square", {250, 250}, 0, {160, 160}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
      {"smaller than a thumbnail",
       {80, 40},
       0,
       {160, 80},
       {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
      // Orientation 6: turn 90° clockwise; the stored left column becomes the top row.
      {"exif 6", {300, 200}, 6, {107, 160}, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
      {"exif 3", {300, 200}, 3, {160, 107}, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
      {"exif 8", {300, 200}, 8, {107, 160}, {kTopRight, kBottomRight, kTopLeft, kBottomLeft}},
      // Large enough to be decoded at a reduced size: the reduction must follow the stored
      // shape, not the upright one, or the thumbnail comes out squeezed.
      {"large", {2400, 1600}, 0, {160, 107}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
      {"large exif 6",
       {2400, 1600},
       6,
       {107, 160},
       {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
      {"large portrait exif 8",
       {1000, 3000},
       8,
       {160, 53},
       {kTopRight, kBottomRight, kTopLeft, kBottomLeft}},
  };
  Album album;
  QStringList names;
  for (const ShapeCase& c : cases) {
    // The label doubles as the file name, so labels must differ: a repeated name would overwrite
    // the earlier picture and be made only once.
    const QString name = QString::fromLatin1(c.label).replace(u' ', u'_') + QStringLiteral(".jpg");
    QByteArray jpeg = encode(quadrants(c.raw), "jpeg");
    // Orientation 0 leaves the JPEG without the segment, which covers pictures that carry no
    // orientation at all.
    if (c.orientation) jpeg = withExifOrientation(jpeg, c.orientation, true);
    album.addPicture(name, jpeg);
    names << name;
  }
  const ThumbnailReport report = album.run(names);
  EXPECT_TRUE(report.complete()) << failuresText(report);
  // Counts pictures, not files: each picture gives two files but adds one to made.
  EXPECT_EQ(report.made, int(std::size(cases)));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const ShapeCase& c = cases[i];
    SCOPED_TRACE(c.label);
    // The thumbnail, and beside it the same at half its side.
    const std::pair<QString, QSize> files[] = {
        {album.thumbnail(names[i]), c.expected},
        {album.smallThumbnail(names[i]), thumbnailSize(c.expected, 80)}};
    for (const auto& [file, expected] : files) {
      QImageReader reader(file);
      // Applies any orientation still recorded in the thumbnail. If the pixels were turned and the
      // tag kept as well, the picture would be turned twice here and the size or corners would not
      // match.
      reader.setAutoTransform(true);
      EXPECT_EQ(reader.format(), QByteArray("jpeg")) << file.toStdString();
      const QImage thumb = reader.read();
      ASSERT_FALSE(thumb.isNull()) << file.toStdString();
      EXPECT_EQ(thumb.size(), expected);
      const int w = thumb.width(), h = thumb.height();
      // Probes the middle of each quadrant, away from the edges where scaling blends the colours.
      // For 160 x 107 these are (40, 26), (120, 26), (40, 80) and (120, 80).
      const QPoint probes[4] = {
          {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
      for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(near(thumb.pixelColor(probes[k]), c.corners[k]))
            << "corner " << k << " is " << thumb.pixelColor(probes[k]).name().toStdString()
            << ", expected " << c.corners[k].name().toStdString();
    }
  }
}

// --- formats by name ---------------------------------------------------------------------

// The smallest GIF: 1 × 1, one colour. Qt reads GIFs but has no GIF writer.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01,
                              0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                              0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                              0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// The name alone decides the format written. The file without an extension holds a good JPEG and
// the GIF is readable too, yet both are reported, since no format to write follows from their
// names. An upper-case extension works like a lower-case one.
TEST(ThumbnailMaker, FormatFollowsTheName_UnwritableOnesReported) {
  struct Case {
    const char* name;
    QByteArray content;
    QByteArray writtenFormat;  // empty: not made, reported
    const char* reasonPart;
  };
  const QByteArray png = encode(quadrants({300, 200}), "png");
  const QByteArray jpeg = encode(quadrants({300, 200}), "jpeg");
  const Case cases[] = {
      {"photo.png", png, "png", nullptr},
      {"UPPER.JPG", jpeg, "jpeg", nullptr},
      {"anim.gif", QByteArray(reinterpret_cast<const char*>(kGif), sizeof kGif), {}, "gif"},
      {"noextension", jpeg, {}, "拡張子"},
  };
  Album album;
  QStringList names;
  for (const Case& c : cases) {
    album.addPicture(QString::fromLatin1(c.name), c.content);
    names << QString::fromLatin1(c.name);
  }
  const ThumbnailReport report = album.run(names);
  EXPECT_EQ(report.made, 2);
  // Both the index of the next expected failure and the count so far. It works because failures
  // are reported in list order, so the cases can be walked once alongside them.
  int failure = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    const QString thumb = album.thumbnail(name);
    if (c.writtenFormat.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(thumb));
      // Has to be fatal, because the lines below index the list with this value.
      ASSERT_LT(failure, report.failed.size());
      EXPECT_EQ(report.failed[failure].name, name);
      EXPECT_TRUE(report.failed[failure].reason.contains(QString::fromUtf8(c.reasonPart)))
          << report.failed[failure].reason.toStdString();
      ++failure;
    } else {
      QImageReader reader(thumb);
      EXPECT_EQ(reader.format(), c.writtenFormat);
      EXPECT_EQ(reader.size(), QSize(160, 107));
    }
  }
  // Catches failures beyond the expected ones, which the loop would not visit.
  EXPECT_EQ(report.failed.size(), failure);
  EXPECT_FALSE(report.complete());
}

// JPEG has no alpha channel, and Qt::transparent is black with zero alpha. If the alpha were
// simply dropped the thumbnail would be black, so white at its centre shows that the picture was
// painted onto a white ground.
TEST(ThumbnailMaker, TransparentPictureAsJpeg_FlattenedOntoWhite) {
  QImage clear(200, 200, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  Album album;
  // PNG data under a .jpg name: the reader finds it by content, the thumbnail is a JPEG.
  album.addPicture(QStringLiteral("clear.jpg"), encode(clear, "png"));
  const ThumbnailReport report = album.run({QStringLiteral("clear.jpg")});
  ASSERT_TRUE(report.complete()) << failuresText(report);
  const QImage thumb(album.thumbnail(QStringLiteral("clear.jpg")));
  ASSERT_FALSE(thumb.isNull());
  EXPECT_TRUE(near(thumb.pixelColor(80, 80), Qt::white))
      << thumb.pixelColor(80, 80).name().toStdString();
}

// --- up to date, outdated ------------------------------------------------------------------

TEST(ThumbnailMaker, ExistingThumbnail_KeptWhenNotOlderThanItsPicture) {
  struct Case {
    const char* label;
    int thumbnailAgeSeconds;  // thumbnail time minus picture time
    std::optional<int> smallAgeSeconds;  // the same for the small one; none: there is none
    bool remade;
  };
  // The two sizes go together: either one missing or outdated remakes both.
  const Case cases[] = {
      {"newer", 3600, 3600, false},
      {"same time", 0, 0, false},
      {"older", -3600, 3600, true},
      {"small one missing", 3600, std::nullopt, true},
      {"small one older", 3600, -3600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Album album;
    const QString name = QStringLiteral("a.jpg");
    album.addJpeg(name);
    // A day in the past leaves room on both sides: a thumbnail dated an hour later is still in the
    // past, and one remade now is clearly newer than the picture.
    const QDateTime pictureTime = QDateTime::currentDateTime().addDays(-1);
    setModified(album.picture(name), pictureTime);
    QDir().mkpath(album.thumbnails());
    // A stand-in thumbnail whose content shows whether it was replaced.
    const QByteArray old = encode(quadrants({16, 10}), "jpeg");
    writeBytes(album.thumbnail(name), old);
    // The content has to be written before the time is set. A difference of 0 gives both files the
    // same time, which counts as up to date.
    const QDateTime thumbTime = pictureTime.addSecs(c.thumbnailAgeSeconds);
    setModified(album.thumbnail(name), thumbTime);
    if (c.smallAgeSeconds) {
      // The folder of the small thumbnails is created only for cases that have one, so the case
      // without it also covers a folder that does not exist yet.
      QDir().mkpath(QFileInfo(album.smallThumbnail(name)).path());
      writeBytes(album.smallThumbnail(name), old);
      setModified(album.smallThumbnail(name), pictureTime.addSecs(*c.smallAgeSeconds));
    }

    const ThumbnailReport report = album.run({name});
    EXPECT_TRUE(report.complete()) << failuresText(report);
    EXPECT_EQ(report.made, c.remade ? 1 : 0);
    EXPECT_EQ(report.skipped, c.remade ? 0 : 1);
    const std::optional<QByteArray> now = readFileBytes(album.thumbnail(name));
    ASSERT_TRUE(now);
    if (c.remade) {
      EXPECT_EQ(QImage::fromData(*now).size(), QSize(160, 107));
      EXPECT_GT(modified(album.thumbnail(name)), pictureTime);
      EXPECT_EQ(QImage(album.smallThumbnail(name)).size(), QSize(80, 54));
    } else {
      // Same bytes and same time together show that the file was not rewritten, not even with
      // equal content.
      EXPECT_EQ(*now, old);
      EXPECT_EQ(modified(album.thumbnail(name)), thumbTime);
    }
  }
}

// --- checks that stop the whole run ----------------------------------------------------------

TEST(ThumbnailMaker, FolderChecks_StopBeforeAnythingIsMade) {
  // Each value is one state of the folders, prepared in the switch below; EmptyOutput changes
  // nothing on disk and instead gives the job an empty output folder.
  enum Setup { EmptyOutput, NoImages, ThumbnailsLinkToImages, ThumbnailsIsAFile };
  struct Case {
    const char* label;
    Setup setup;
    QString message;  // empty: only checked to be set
  };
  const Case cases[] = {
      {"no output folder", EmptyOutput, kNoOutputFolderMessage},
      {"no images folder", NoImages, kNoImagesFolderMessage},
      {"thumbnails is the images folder", ThumbnailsLinkToImages, {}},
      {"thumbnails is a file", ThumbnailsIsAFile, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Album album;
    album.addJpeg(QStringLiteral("a.jpg"));
    // A picture whose name is what the thumbnail of a.jpg would be called.
    album.addJpeg(QStringLiteral("a.jpg.jpg"));
    // Read before the folders are changed, as NoImages deletes the picture.
    const std::optional<QByteArray> before = readFileBytes(album.picture("a.jpg.jpg"));
    switch (c.setup) {
      case NoImages:
        ASSERT_TRUE(QDir(album.images()).removeRecursively());
        break;
      case ThumbnailsLinkToImages:
        // The target is relative to the folder holding the link, so thumbnails leads to the images
        // beside it. Writing the thumbnail of a.jpg there would replace the picture a.jpg.jpg.
        ASSERT_TRUE(QFile::link(QStringLiteral("images"), album.thumbnails()));
        break;
      case ThumbnailsIsAFile:
        writeBytes(album.thumbnails(), "not a folder");
        break;
      case EmptyOutput:
        break;
    }
    const std::atomic<bool> cancel{false};
    int progressCalls = 0;
    const ThumbnailReport report = ThumbnailJob(c.setup == EmptyOutput ? QString() : album.output(),
                                                {}, {"a.jpg", "a.jpg.jpg"})
                                       .run([&](int, int, double) { ++progressCalls; }, cancel);
    EXPECT_FALSE(report.stopped.isEmpty());
    if (!c.message.isEmpty()) {
      EXPECT_EQ(report.stopped, c.message);
    }
    // The reason for stopping closes the report text, so it is the last thing a reader sees.
    EXPECT_EQ(report.lines().last(), report.stopped);
    EXPECT_FALSE(report.complete());
    EXPECT_EQ(report.made, 0);
    // A run stopped by these checks does not even make the opening call with 0 done.
    EXPECT_EQ(progressCalls, 0);
    // In the first two setups no thumbnails folder existed, so none may appear. In the other two
    // the test itself put something at that path, so the check is that the picture's bytes are
    // unchanged.
    if (c.setup == EmptyOutput || c.setup == NoImages) {
      EXPECT_FALSE(QFileInfo::exists(album.thumbnails()));
    } else {
      EXPECT_EQ(readFileBytes(album.picture("a.jpg.jpg")), before);
    }
  }
}

// --- pictures that are passed over ----------------------------------------------------------

TEST(ThumbnailMaker, NamesThatCannotBeMade_ReportedInListOrderOthersMade) {
  Album album;
  album.addJpeg(QStringLiteral("good1.jpg"));
  album.addJpeg(QStringLiteral("good2.jpg"));
  album.addPicture(QStringLiteral("broken.jpg"), QByteArray("this is no picture at all"));
  // A picture beside the images folder that a hostile name would reach.
  writeBytes(album.root() + QStringLiteral("/secret.jpg"), encode(quadrants({300, 200}), "jpeg"));
  // A picture named like a thumbnail, and a thumbnail that is a link to it.
  album.addJpeg(QStringLiteral("linked.jpg"));
  album.addJpeg(QStringLiteral("linked.jpg.jpg"));
  // Keeps the bytes of the picture behind the link, to show afterwards that nothing was written
  // through it.
  const QByteArray linkedPicture = *readFileBytes(album.picture("linked.jpg.jpg"));
  QDir().mkpath(album.thumbnails());
  ASSERT_TRUE(QFile::link(album.picture("linked.jpg.jpg"), album.thumbnail("linked.jpg")));
  // Dates the link's target before linked.jpg, so that the existing thumbnail counts as outdated
  // and the run has to deal with the link instead of passing it over as up to date.
  setModified(album.picture("linked.jpg.jpg"), QDateTime::currentDateTime().addDays(-2));

  // Holds the failures in the order of the names list, with the two good pictures left out. Names
  // with a slash or backslash, and the name of two dots, are BadData, whereas a plain name without
  // a file is NotFound: sub/x.jpg does not exist either, so its name is judged first.
  struct Expected {
    QString name;
    StatusKind kind;
  };
  const Expected expected[] = {
      {QStringLiteral("../secret.jpg"), StatusKind::BadData},
      {QStringLiteral("sub/x.jpg"), StatusKind::BadData},
      {QStringLiteral(".."), StatusKind::BadData},
      {QStringLiteral("a\\b.jpg"), StatusKind::BadData},
      {QStringLiteral("broken.jpg"), StatusKind::BadData},
      {QStringLiteral("missing.jpg"), StatusKind::NotFound},
      {QStringLiteral("linked.jpg"), StatusKind::Exists},
  };
  const QStringList names = {"../secret.jpg", "good1.jpg",   "sub/x.jpg", "..",        "a\\b.jpg",
                             "broken.jpg",    "missing.jpg", "good2.jpg", "linked.jpg"};
  // Must exist before the run starts, or the warnings would not be captured.
  const LogCapture log;
  // Two workers may finish in any order; the report still has to list the failures in the order of
  // the names.
  const ThumbnailReport report = album.run(names, 2);
  EXPECT_EQ(report.made, 2);
  // Fatal, because the loop below indexes the failures by the expected list.
  ASSERT_EQ(report.failed.size(), qsizetype(std::size(expected))) << failuresText(report);
  for (int i = 0; i < int(std::size(expected)); ++i) {
    SCOPED_TRACE(expected[i].name.toStdString());
    EXPECT_EQ(report.failed[i].name, expected[i].name);
    EXPECT_EQ(report.failed[i].kind, expected[i].kind) << report.failed[i].reason.toStdString();
    // Each picture passed over is logged as a warning with its path and why.
    EXPECT_TRUE(log.has(QtWarningMsg, u"fern.tools"_qs,
                        {u"picture skipped"_qs, joinPath(album.images(), expected[i].name),
                         report.failed[i].reason}))
        << log.all();
  }
  // This is where the thumbnail would land if the name were simply appended:
  // thumbnails/../secret.jpg.jpg is the album's root folder.
  EXPECT_FALSE(QFileInfo::exists(album.root() + QStringLiteral("/secret.jpg.jpg")));
  EXPECT_FALSE(QFileInfo::exists(album.thumbnail("broken.jpg")));
  EXPECT_EQ(*readFileBytes(album.picture("linked.jpg.jpg")), linkedPicture);
  // The link itself must remain too: replacing it with a regular file would leave the picture
  // intact but remove something the run did not make.
  EXPECT_TRUE(QFileInfo(album.thumbnail("linked.jpg")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(album.thumbnail("good1.jpg")));
  EXPECT_TRUE(QFileInfo::exists(album.thumbnail("good2.jpg")));
  EXPECT_EQ(leftovers(album.thumbnails()), QStringList());
  EXPECT_FALSE(report.complete());
}

// Fails the last step of one write, when the finished temporary file is renamed to its final name.
// That is the moment when a temporary file could stay behind, and one such failure must not stop
// the other pictures.
TEST(ThumbnailMaker, FailedWrite_LeavesNoFileAndTheOthersAreMade) {
  Album album;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) album.addJpeg(QString::fromLatin1(name));
  const QString doomed = album.thumbnail(QStringLiteral("b.jpg"));
  // The hook returns true for the operation that is to fail. Comparing the full path limits the
  // fault to the thumbnail of b.jpg and lets its neighbours through.
  setFaultHook(
      [&](FileOp op, const QString& path) { return op == FileOp::Rename && path == doomed; });
  const ThumbnailReport report = album.run({"a.jpg", "b.jpg", "c.jpg"}, 2);
  // Clears the hook before the checks that may end the test early. It refers to a local variable
  // of this test, so it must not stay installed after the test returns.
  setFaultHook({});
  EXPECT_EQ(report.made, 2);
  ASSERT_EQ(report.failed.size(), 1);
  EXPECT_EQ(report.failed[0].name, QStringLiteral("b.jpg"));
  EXPECT_TRUE(report.failed[0].reason.contains(QStringLiteral("書き込めません")));
  EXPECT_FALSE(QFileInfo::exists(doomed));
  EXPECT_EQ(leftovers(album.thumbnails()), QStringList());
}

// --- the list, the template's size ------------------------------------------------------------

TEST(ThumbnailMaker, ForAlbum_TakesThePagesAndTheFoldersOfThePages) {
  QTemporaryDir dir;
  const QString app = dir.path() + u'/';
  QDir(app).mkpath(QStringLiteral("tt1-デフォルト"));
  ImageList list;
  // The text after the slash is a comment and is dropped from the name. The separator, the spacer
  // and the dummy are no pages, while the second a.jpg is kept: repeats are sorted out by the run,
  // not here.
  list.assign({"a.jpg/夕焼け", "b.jpg", ImageList::kSeparator, "spacer.gif", ImageList::kDummy,
               "a.jpg/again"});
  Settings settings = Settings::defaults();
  FormFields fields;
  struct Case {
    const char* templatePath;
    const char* outputField;
    QString templateFolder;
    QString outputFolder;
  };
  // The template is found under the program folder with or without the leading templates/, and a
  // template without a folder gives an empty path. An absolute output folder is taken as it is; a
  // relative one is resolved against the program folder, with ./ removed.
  const Case cases[] = {
      {"templates/tt1-デフォルト", "/album/html", app + "tt1-デフォルト", "/album/html"},
      {"tt1-デフォルト", "./html", app + "tt1-デフォルト", app + "html"},
      {"absent", "html", {}, app + "html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputField);
    settings.TemplatePath = QString::fromUtf8(c.templatePath);
    fields.outputFolder = QString::fromUtf8(c.outputField);
    const ThumbnailJob job = ThumbnailJob::forAlbum(app, settings, fields, list);
    EXPECT_EQ(job.pictureNames(), QStringList({"a.jpg", "b.jpg", "a.jpg"}));
    EXPECT_EQ(job.templateFolder(), c.templateFolder);
    EXPECT_EQ(job.outputFolder(), c.outputFolder);
  }

  // An emptied list keeps its old numbering; it still has no pages.
  list.clear();
  EXPECT_TRUE(ThumbnailJob::forAlbum(app, settings, fields, list).pictureNames().isEmpty());
}

// The second a.jpg counts neither as made nor as skipped, and the spacer, dummy and separator are
// not failures, so the report is still complete.
TEST(ThumbnailMaker, RepeatedAndSpecialNames_MadeOnceOrPassedOver) {
  Album album;
  album.addJpeg(QStringLiteral("a.jpg"));
  const ThumbnailReport report =
      album.run({"a.jpg", "a.jpg", "spacer.gif", ImageList::kDummy, ImageList::kSeparator});
  EXPECT_TRUE(report.complete()) << failuresText(report);
  EXPECT_EQ(report.made, 1);
  EXPECT_EQ(report.skipped, 0);
  EXPECT_EQ(QDir(album.thumbnails()).entryList(QDir::Files), QStringList({"a.jpg.jpg"}));
}

// The limits 16 and 1024 are themselves accepted, 15 and 1025 are not. Surrounding white space is
// ignored, but the rest must be a whole number, so 200px and 12.5 are refused. A missing file is
// normal and gives no note; an empty one does.
TEST(ThumbnailMaker, ThumbnailSizeFile_ReadWithinRangeElseDefaultWithNote) {
  struct Case {
    const char* content;  // nullptr: no file
    int pixels;
    bool note;
  };
  const Case cases[] = {
      {nullptr, 160, false}, {"200\r\n", 200, false}, {" 16 ", 16, false}, {"1024", 1024, false},
      {"15", 160, true},     {"1025", 160, true},     {"-200", 160, true}, {"abc", 160, true},
      {"", 160, true},       {"200px", 160, true},    {"12.5", 160, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "(no file)");
    QTemporaryDir folder;
    if (c.content) writeBytes(joinPath(folder.path(), kThumbnailSizeFile), c.content);
    const ThumbnailSide side = readThumbnailSide(folder.path());
    EXPECT_EQ(side.pixels, c.pixels);
    EXPECT_EQ(!side.note.isEmpty(), c.note) << side.note.toStdString();
  }
  // An empty folder path, as forAlbum() gives for an absent template, leads to the default as
  // well.
  EXPECT_EQ(readThumbnailSide({}).pixels, kDefaultThumbnailSide);
}

// Follows the number from the file through to the picture: 64 gives 200 * 64 / 300 = 42.67, so 64
// x 43. A refused number only adds a note; the run continues at the default size and still counts
// as complete.
TEST(ThumbnailMaker, ThumbnailSizeFile_SetsTheLongerSideOfTheRun) {
  struct Case {
    const char* content;
    QSize expected;
    bool note;
  };
  const Case cases[] = {{"64\n", {64, 43}, false}, {"5000", {160, 107}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    Album album;
    const QString templateFolder = album.root() + QStringLiteral("/tt1");
    QDir().mkpath(templateFolder);
    writeBytes(joinPath(templateFolder, kThumbnailSizeFile), c.content);
    album.addJpeg(QStringLiteral("a.jpg"));
    const ThumbnailReport report = album.run({"a.jpg"}, 1, templateFolder);
    EXPECT_TRUE(report.complete()) << failuresText(report);
    // The test picture is landscape, so its longer side is the width.
    EXPECT_EQ(report.side, c.expected.width());
    EXPECT_EQ(report.notes.size(), c.note ? 1 : 0);
    EXPECT_EQ(QImageReader(album.thumbnail("a.jpg")).size(), c.expected);
  }
}

// The extension is repeated with its case kept, and a name without one gets just a dot at its end.
// The format is the extension in lower case, or empty where no thumbnail can be written, as for
// gif.
TEST(ThumbnailSize, NamesAndSizes) {
  const struct {
    const char* picture;
    const char* thumbnail;
    QByteArray format;
  } names[] = {
      {"IMG_0012.jpg", "IMG_0012.jpg.jpg", "jpg"},
      {"IMG_1.JPG", "IMG_1.JPG.JPG", "jpg"},
      {"a.b.png", "a.b.png.png", "png"},
      {"photo", "photo.", ""},
      {"anim.gif", "anim.gif.gif", ""},
      {"x.jpeg", "x.jpeg.jpeg", "jpeg"},
  };
  for (const auto& n : names) {
    const QString thumb = thumbnailFileName(QString::fromLatin1(n.picture));
    EXPECT_EQ(thumb, QString::fromLatin1(n.thumbnail));
    EXPECT_EQ(copyWriteFormat(thumb), n.format) << n.picture;
  }
  // Small pictures are enlarged: 80 x 40 becomes 160 x 80. The shorter side never drops to nothing
  // here: 1 x 1000 would give 0.16 and is raised to 1. A picture with a zero side gives an invalid
  // size.
  const struct {
    QSize upright;
    int side;
    QSize expected;
  } sizes[] = {
      {{6000, 4000}, 160, {160, 107}},
      {{4000, 6000}, 160, {107, 160}},
      {{1, 1000}, 160, {1, 160}},
      {{80, 40}, 160, {160, 80}},
      {{0, 10}, 160, {}},
  };
  for (const auto& s : sizes)
    EXPECT_EQ(thumbnailSize(s.upright, s.side), s.expected)
        << s.upright.width() << "x" << s.upright.height();
}

// --- progress and cancel -------------------------------------------------------------------

TEST(ThumbnailMaker, Progress_CountsUpOneByOneWithoutOverlap) {
  Album album;
  QStringList names;
  for (int i = 0; i < 8; ++i) {
    names << QStringLiteral("p%1.jpg").arg(i);
    album.addJpeg(names.last(), {900, 600});
  }
  // Set while a progress call is running. It is atomic because two workers are in play and the
  // calls may come from different threads.
  std::atomic<bool> inside{false};
  bool overlapped = false;
  QList<std::pair<int, int>> calls;
  const std::atomic<bool> cancel{false};
  const ThumbnailReport report = ThumbnailJob(album.output(), {}, names)
                                     .run(
                                         [&](int done, int total, double underWay) {
                                           // exchange() sets the flag and returns its former value
                                           // in one step, so finding it already set means that
                                           // another call had not yet left.
                                           if (inside.exchange(true)) overlapped = true;
                                           EXPECT_EQ(underWay, 0);
                                           calls.append({done, total});
                                           inside = false;
                                         },
                                         cancel, 2);
  EXPECT_TRUE(report.complete()) << failuresText(report);
  EXPECT_FALSE(overlapped);
  // Eight pictures give nine calls: one with 0 done at the start, then one after each picture up
  // to 8.
  ASSERT_EQ(calls.size(), 9);
  for (int i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], std::make_pair(i, 8));
}

// Cancels from inside the progress callback once two pictures are done, so the moment does not
// depend on how fast the machine is.
TEST(ThumbnailMaker, CancelHalfway_MadeOnesWholeNoPartialFiles) {
  for (int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    Album album;
    QStringList names;
    for (int i = 0; i < 6; ++i) {
      names << QStringLiteral("p%1.jpg").arg(i);
      album.addJpeg(names.last(), {1200, 800});
    }
    std::atomic<bool> cancel{false};
    const ThumbnailReport report = ThumbnailJob(album.output(), {}, names)
                                       .run(
                                           [&](int done, int, double) {
                                             if (done == 2) cancel = true;
                                           },
                                           cancel, threads);
    EXPECT_TRUE(report.cancelled());
    EXPECT_FALSE(report.complete());
    // Pictures left out because of the cancel are counted in notStarted and are not failures.
    EXPECT_TRUE(report.failed.isEmpty()) << failuresText(report);
    // One worker stops right after the second; a second worker may finish the one it holds.
    if (threads == 1) {
      EXPECT_EQ(report.made, 2);
    }
    EXPECT_GE(report.made, 2);
    // Each picture is either made or not started; with one worker that is 2 + 4 = 6. None may be
    // lost as begun but unfinished.
    EXPECT_EQ(report.made + report.notStarted, 6);
    // Hidden files are listed too, so that a leftover temporary file would push the count above
    // the number made.
    const QStringList files = QDir(album.thumbnails()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), report.made) << files.join(u' ').toStdString();
    for (const QString& f : files) {
      const QImage thumb(album.thumbnails() + u'/' + f);
      EXPECT_EQ(thumb.size(), QSize(160, 107)) << f.toStdString();
    }
  }
}

// --- the command line ------------------------------------------------------------------------

#ifdef FERN_BINARY
TEST(ThumbnailsCommand, ExitStatusAndReport) {
  // Asks the program itself whether it knows the option, and skips the test if its help does not
  // mention it.
  QProcess help;
  help.start(QStringLiteral(FERN_BINARY), {QStringLiteral("--help")});
  ASSERT_TRUE(help.waitForFinished(30000));
  if (!help.readAllStandardOutput().contains("--thumbnails"))
    GTEST_SKIP() << "the program does not offer --thumbnails";

  struct Case {
    const char* label;
    const char* project;
    bool withImages;
    bool withBroken;
    int exitStatus;
  };
  // Status 0 means that all was made, 1 that the project was read but some or all thumbnails were
  // not made, and 2 that there was no usable project file. Only in the last case is the run never
  // begun.
  const Case cases[] = {
      {"all made", "album.frn", true, false, 0},
      {"one unreadable", "album.frn", true, true, 1},
      {"no images folder", "album.frn", false, false, 1},
      {"not a project file", "album.txt", true, false, 2},
      {"no such project file", "absent.frn", true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Album album;
    const QString app = album.root() + QStringLiteral("/app");
    QDir().mkpath(app);
    if (c.withImages) {
      album.addJpeg(QStringLiteral("a.jpg"));
      album.addJpeg(QStringLiteral("b.jpg"), {200, 300});
      if (c.withBroken) album.addPicture(QStringLiteral("c.jpg"), "broken");
    } else {
      // The Album constructor has already made the folder, so this case has to remove it again.
      QDir(album.images()).removeRecursively();
    }
    SettingsText project;
    project.header = QStringLiteral("trip");
    project.filePath = album.output();
    project.width = QStringLiteral("5655");
    project.height = QStringLiteral("5055");
    project.templatePath = QStringLiteral("tt1");
    project.saveFlag = QStringLiteral("1");
    project.entries = QStringList{"a.jpg", "b.jpg/comment"};
    if (c.withBroken) project.entries << QStringLiteral("c.jpg");
    writeBytes(app + QStringLiteral("/album.frn"), project.bytes());
    // The same content under another extension: the refusal of album.txt can then only be due to
    // its name.
    writeBytes(app + QStringLiteral("/album.txt"), project.bytes());

    QProcess run;
    // The project is passed by its bare file name, so it has to be found relative to the working
    // directory.
    run.setWorkingDirectory(app);
    run.start(QStringLiteral(FERN_BINARY),
              {QStringLiteral("--thumbnails"), QString::fromLatin1(c.project)});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), c.exitStatus);
    const QString err = QString::fromUtf8(run.readAllStandardError());
    if (c.exitStatus == 2) {
      // With no project read, not even the folder may have been created.
      EXPECT_FALSE(QFileInfo::exists(album.thumbnails()));
      continue;
    }
    if (!c.withImages) {
      EXPECT_TRUE(err.contains(kNoImagesFolderMessage)) << err.toStdString();
      continue;
    }
    EXPECT_TRUE(QFileInfo::exists(album.thumbnail("a.jpg")));
    EXPECT_EQ(QImageReader(album.thumbnail("b.jpg")).size(), QSize(107, 160));
    // A progress line, rewritten in place (a warning of the log ends it, the next update starts
    // a fresh one), then the report.
    const QStringList lines = err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u'\r')) << err.toStdString();
    QStringList progress;
    for (const QString& line : lines)
      if (line.startsWith(u'\r')) progress << line;
    // arg() replaces both places with the same number, giving 2/2 or 3/3. A picture that failed
    // counts as done, so the progress still reaches the total.
    EXPECT_TRUE(progress.last().endsWith(QStringLiteral("%1/%1").arg(c.withBroken ? 3 : 2)))
        << err.toStdString();
    // A carriage return inside a line that does not start with one would mean that a progress
    // update was written onto the end of a log or report line.
    for (const QString& line : lines)
      EXPECT_TRUE(line.startsWith(u'\r') || !line.contains(u'\r')) << err.toStdString();
    if (c.withBroken) {
      EXPECT_TRUE(err.contains(QStringLiteral("c.jpg: "))) << err.toStdString();
      // The log names the picture skipped, by its path, by default.
      EXPECT_TRUE(err.contains(QStringLiteral("fern.tools: picture skipped: ") + album.images() +
                               QStringLiteral("/c.jpg")))
          << err.toStdString();
    } else {
      // The log's category names start with this text, so a run without trouble must print no log
      // lines among the progress and the report.
      EXPECT_FALSE(err.contains(QStringLiteral("fern."))) << err.toStdString();
    }
  }
}
#endif

}  // namespace
