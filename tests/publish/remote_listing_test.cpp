// Listings as OpenSSH's SFTP server and vsftpd write them.
#include "publish/remote_listing.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

// Raw listing bytes go to parseRemoteListing and pairs of date texts to sameListedTime, with no
// server involved. The parser returns entries by file name, each with a kind, a size and the time
// as text; the second test pins down when two such texts count as one time.
TEST(RemoteListing, ReadsLongListingLines) {
  const QByteArray listing =
      "total 12\r\n"
      "drwxr-xr-x    2 root     root         4096 Dec 14 13:34 .\n"
      "drwx------    3 root     root         4096 Dec 14 13:34 ..\n"
      "-rw-r--r--    1 root     root            6 Dec 14 13:34 c d.txt\n"
      "-rw-r--r--    1 0        0          123456 Jan  2  2025 旅 #%.jpg\r\n"
      "drwxr-xr-x    2 ftp      ftp          4096 Dec 14 13:34 images\n"
      "lrwxrwxrwx    1 root     root            5 Dec 14 13:34 link -> c d.txt\n"
      "-rw-r--r--    1 root     root            7 Dec 14 13:34  leading blank\n"
      "garbage line\n";
  const QHash<QString, RemoteEntry> entries = parseRemoteListing(listing);
  using K = RemoteEntry::Kind;
  // Runs of blanks in a date shrink to one, but a name keeps its own, so " leading blank" starts
  // with a blank. The link loses its arrow and target and is neither File nor Folder.
  const QHash<QString, RemoteEntry> expected = {
      {u"c d.txt"_qs, {K::File, 6, u"Dec 14 13:34"_qs}},
      {u"旅 #%.jpg"_qs, {K::File, 123456, u"Jan 2 2025"_qs}},
      {u"images"_qs, {K::Folder, 4096, u"Dec 14 13:34"_qs}},
      {u"link"_qs, {K::Other, 5, u"Dec 14 13:34"_qs}},
      {u" leading blank"_qs, {K::File, 7, u"Dec 14 13:34"_qs}},
  };
  EXPECT_EQ(entries.size(), expected.size()) << QStringList(entries.keys()).join(u'|').toStdString();
  // As the sizes were compared above, finding each expected name also rules out extra ones.
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(entries.value(it.key()), it.value()) << it.key().toStdString();
}

// A file listed right after it arrived may carry its year (its time is a hair past the host's
// clock) and its clock time later: the same file, not a changed one.
TEST(RemoteListing, TheYearAndTheClockTimeOfOneDayAreTheSameTime) {
  // A year against a clock time compares month and day alone; two texts of one form must match in
  // full, so 23:31 and 23:32 differ. An empty text does not match a time.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Jan 4 23:31", "Jan 4 23:31", true},  {"Jan 4 2027", "Jan 4 23:31", true},
      {"Jan 4 23:31", "Jan 4 2027", true},   {"Jan 4 23:31", "Jan 4 23:32", false},
      {"Jan 4 2027", "Jan 5 00:01", false},  {"Jan 4 2027", "Jan 4 2026", false},
      {"Jan 14 2027", "Jan 4 23:31", false}, {"", "Jan 4 23:31", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sameListedTime(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same)
        << c.a << " / " << c.b;
  }
  using K = RemoteEntry::Kind;
  // These two times count as the same by the rule above, so the sizes, 6 and 7, must tell the
  // entries apart.
  EXPECT_NE((RemoteEntry{K::File, 6, u"Jan 4 2027"_qs}),
            (RemoteEntry{K::File, 7, u"Jan 4 23:31"_qs}));
}

}  // namespace
