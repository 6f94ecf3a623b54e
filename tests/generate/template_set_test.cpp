// The template set's read-once contract, and the captions.
#include "generate/template_set.h"

#include <gtest/gtest.h>

#include <QFile>

#include "generate/captions.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// The set keeps its first answer for a file, text or failure, so that the pages of one run cannot
// come from different states of the template folder.
TEST(TemplateSet, ReadsEachFileOnceAndRemembersAFailure) {
  TempFolder app;
  // The bytes 82 A0 are あ in code page 932, and 80 is the stray one. The space also ends the hex
  // escape, which would otherwise take in the A.
  const QString path = app.write("tt/temp-image.html", "\x82\xa0 A\r\n\x80");
  TemplateSet set(app.file("tt"));
  Status error;
  const QString* first = set.text(kImageTemplate, &error);
  ASSERT_NE(first, nullptr);
  // Decoded from code page 932; a stray byte rides along and CR LF passes through.
  EXPECT_EQ(first->left(4), QStringLiteral("あ A\r"));
  // Read once: a later change on disk does not reach the run that already read it.
  app.write("tt/temp-image.html", "changed");
  EXPECT_EQ(*set.text(kImageTemplate, &error), *first);

  EXPECT_EQ(set.text(kIndexTemplate, &error), nullptr);
  EXPECT_FALSE(error.ok);
  EXPECT_EQ(error.path, app.file("tt/temp-index.html"));
  // The file exists from here on, yet the second request must fail like the first and fill in its
  // own Status.
  app.write("tt/temp-index.html", "late");
  Status again;
  EXPECT_EQ(set.text(kIndexTemplate, &again), nullptr) << "a failure fails every use alike";
  EXPECT_FALSE(again.ok);

  // Braces, because with parentheses this would declare a function.
  TemplateSet none{QString()};
  Status noFolder;
  EXPECT_EQ(none.text(kImageTemplate, &noFolder), nullptr);
  EXPECT_FALSE(noFolder.ok);
}

TEST(Captions, TitleThenWhatTheProgramLastDid) {
  EXPECT_EQ(kTitle, QStringLiteral("Fernlightpage0.4.1"));
  // 13 characters of name and 5 of number. The cases below expect what follows these 18 in an old
  // caption to be replaced, not added to.
  EXPECT_EQ(kTitle.size(), 18);
  // A folder counts by its last component with either separator: "C:\work\tt2" and "/x/tt2" both
  // give "tt2".
  struct {
    const char* name;
    QString actual, expected;
  } cases[] = {
      {"idle", idleCaption(kTitle, "tt1-デフォルト"), "Fernlightpage0.4.1 tt1-デフォルト"},
      {"idle takes the last component", idleCaption(kTitle, "C:\\work\\tt2"),
       "Fernlightpage0.4.1 tt2"},
      {"idle drops what followed the title", idleCaption("Fernlightpage0.4.1 old", "tt2"),
       "Fernlightpage0.4.1 tt2"},
      {"running", runningCaption("Fernlightpage0.4.1 tt1-デフォルト", "21:04:10"),
       "Fernlightpage0.4.1…始21:04:10"},
      {"finished",
       finishedCaption("Fernlightpage0.4.1…始21:04:10", "21:04:10", "21:04:12", "tt1-デフォルト"),
       "Fernlightpage0.4.1…始21:04:10停21:04:12 tt1-デフォルト"},
      {"finished after an earlier run",
       finishedCaption("Fernlightpage0.4.1…始01:00:00停01:00:01 tt9", "02:00:00", "02:00:05",
                       "/x/tt2"),
       "Fernlightpage0.4.1…始02:00:00停02:00:05 tt2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace
