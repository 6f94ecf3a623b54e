// The template-folder check.
#include "settings/template_folder.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

TEST(FolderCheck, OnlyTheLastComponentCountsAndMustBeAFolderInsideTheApplicationFolder) {
  TempFolder app;
  app.makeFolder("tt2");
  app.makeFolder("tt1-デフォルト");
  app.write("plainfile", "x");
  app.makeFolder("outside/elsewhere");
  const QString appFolder = app.path() + "/";
  struct {
    QString path, expected;
  } cases[] = {
      {"tt2", "tt2"},
      {"/work/tt2", "tt2"},
      {"C:\\work\\tt2", "tt2"},
      {"tt2/", "tt2"},
      {"tt1-デフォルト", "tt1-デフォルト"},
      {"", ""},
      {"missing", ""},
      {"TT2", ""},        // exact, case-sensitive
      {"plainfile", ""},  // a file is no template folder
      {".", ""},          // the application folder itself
      {"..", ""},         // its parent
      {"outside/..", ""},
      {"elsewhere", ""},  // exists, but not directly inside the application folder
  };
  for (const auto& c : cases)
    EXPECT_EQ(FolderCheck(appFolder, c.path), c.expected) << c.path.toStdString();
}

TEST(FolderCheck, TemplateFolderPathIsBuiltOnTheCheckedComponent) {
  TempFolder app;
  app.makeFolder("tt2");
  const QString appFolder = app.path() + "/";
  EXPECT_EQ(templateFolderPath(appFolder, "/somewhere/else/tt2"), appFolder + "tt2");
  EXPECT_EQ(templateFolderPath(appFolder, "missing"), QString());
  // An application folder given without its trailing "/" still joins with one.
  EXPECT_EQ(templateFolderPath(app.path(), "tt2"), appFolder + "tt2");
}

TEST(FolderCheck, ErrorMessageIsTheUsersText) {
  EXPECT_EQ(kFolderErrorMessage,
            QStringLiteral("指定されたテンプレートフォルダは「FRN」のフォルダ内にありません。"));
}

}  // namespace
