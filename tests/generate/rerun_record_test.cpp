// A rerun leaves unmade the image pages nothing of which changed, and makes again exactly those
// whose template, values, neighbours or pictures did; what it leaves is what it would make.
#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>

#include "generate/generate_fixture.h"
#include "generate/run_record.h"
#include "support/exiftool.h"
#include "support/fake_prompt.h"

using namespace album;

namespace {

const QString kImageTemplate = QStringLiteral(
    "IIIIII SCREENSCREEN WIDTHWIDTHxHEIGHTHEIGHT <PREVSCREEN|NEXTSCREEN> PGPGPG HDHDHD "
    "COMMENTCOMMENT");

void writePicture(const GenerateFixture& f, const QString& relative, int width) {
  QDir().mkpath(QFileInfo(f.temp.file(relative)).path());
  QImage image(width, 30, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(f.temp.file(relative), "JPEG"));
}

RunReport run(GenerateFixture& f) {
  FakePrompt prompt;
  ScriptedClock clock{{"10:00:00", "10:00:01"}};
  return runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt, clock, nullptr,
                       QStringLiteral("t"));
}

std::map<QString, QByteArray> pageBytes(const GenerateFixture& f) {
  std::map<QString, QByteArray> all;
  for (const QString& name : f.outputNames()) all[name] = f.pageBytes(name);
  return all;
}

struct Change {
  const char* what;
  std::function<void(GenerateFixture&)> apply;
  int pagesMade;
};

}  // namespace

TEST(RerunRecord, MakesAgainExactlyThePagesWhoseSourcesChanged) {
  GenerateFixture f;
  f.templ("temp-image.html", kImageTemplate);
  f.templ("temp-index.html", "TTTTTT");
  f.listPieces("L:", "(", "PGPGPG ", ")", "_ ", ":E");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    writePicture(f, QStringLiteral("images/") + QLatin1String(name), 40);
  f.entries({"a.jpg/one", "b.jpg/two", kSep, "c.jpg", "d.jpg"});
  ASSERT_TRUE(run(f).complete());

  const Change changes[] = {
      {"nothing", [](GenerateFixture&) {}, 0},
      {"a template piece",
       [](GenerateFixture& g) { g.templ("temp-image.html", kImageTemplate + "!"); }, 4},
      {"a comment", [](GenerateFixture& g) { g.list.setEntry(1, "b.jpg/zwei"); }, 1},
      // c's copy is made: its own page shows it, its neighbours fetch it ahead.
      {"a neighbour's copy",
       [](GenerateFixture& g) { writePicture(g, "screen-1280/c.jpg", 40); }, 3},
      {"a picture replaced by one of another size",
       [](GenerateFixture& g) { writePicture(g, "images/a.jpg", 50); }, 1},
      {"the header", [](GenerateFixture& g) { g.fields.header = "h2"; }, 4},
      {"a page edited by hand",
       [](GenerateFixture& g) { g.temp.write("html/d.html", "mine"); }, 1},
      // A run whose pages need no facts of the pictures (nor the place question) reads none:
      // the run after it that needs them reads them then, the pictures unchanged.
      {"a template without the pictures' facts",
       [](GenerateFixture& g) {
         g.settings.answers.places = PlaceAnswer::AsTaken;
         g.templ("temp-image.html", "IIIIII COMMENTCOMMENT");
       },
       4},
      {"the pictures' facts asked for again",
       [](GenerateFixture& g) { g.templ("temp-image.html", kImageTemplate); }, 4},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(f);
    const RunReport report = run(f);
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(report.imagePagesMade, change.pagesMade);
    EXPECT_EQ(report.imagePages, 4);
    // What was left unmade is what a run without a record makes.
    const std::map<QString, QByteArray> left = pageBytes(f);
    ASSERT_TRUE(QFile::remove(RunRecord::pathFor(f.output())));
    EXPECT_EQ(run(f).imagePagesMade, 4);
    EXPECT_EQ(pageBytes(f), left);
  }
}

TEST(RerunRecord, ADamagedRecordIsNoRecord) {
  GenerateFixture f;
  f.templ("temp-image.html", kImageTemplate);
  f.templ("temp-index.html", "TTTTTT");
  f.listPieces("L:", "(", "PGPGPG ", ")", "_ ", ":E");
  f.entries({"a.jpg", "b.jpg"});
  ASSERT_TRUE(run(f).complete());
  const QString path = RunRecord::pathFor(f.output());
  QFile record(path);
  ASSERT_TRUE(record.open(QIODevice::ReadWrite));
  const QByteArray bytes = record.readAll();
  ASSERT_TRUE(record.resize(bytes.size() / 2));
  record.close();
  EXPECT_TRUE(RunRecord::load(path).pages.isEmpty());
  EXPECT_EQ(run(f).imagePagesMade, 2);
}

// The question about originals that carry a place names the same pictures on a rerun, from
// the facts kept by the run before, even when that run's pages needed none of them.
TEST(RerunRecord, AsksAboutPlacesFromTheFactsKept) {
  GenerateFixture f;
  f.templ("temp-image.html", "IIIIII");
  f.templ("temp-index.html", "TTTTTT");
  f.listPieces("", "", "", "", "", "");
  writePicture(f, "images/plain.jpg", 40);
  writePicture(f, "images/gps.jpg", 40);
  ASSERT_TRUE(exiftool::write(f.temp.file("images/gps.jpg"),
                              {"-GPSLatitude=35.6", "-GPSLatitudeRef=N"}));
  f.entries({"plain.jpg", "gps.jpg"});
  const struct {
    PlaceAnswer remembered;
    bool asked;
  } runs[] = {{PlaceAnswer::AsTaken, false}, {PlaceAnswer::Ask, true}, {PlaceAnswer::Ask, true}};
  for (const auto& r : runs) {
    f.settings.answers.places = r.remembered;
    FakePrompt prompt;
    prompt.choose(3);  // later: asked again next time
    ScriptedClock clock{{"10:00:00", "10:00:01"}};
    const RunReport report = runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt,
                                           clock, nullptr, QStringLiteral("t"));
    ASSERT_TRUE(report.complete());
    ASSERT_EQ(prompt.asked.size(), r.asked ? 1 : 0);
    if (r.asked) {
      EXPECT_TRUE(prompt.asked[0].text.startsWith(
          QStringLiteral("位置情報 (撮影場所) を含む元の写真が 1 枚あります: gps.jpg。")))
          << prompt.asked[0].text.toStdString();
    }
  }
}
