// Destination addresses as the user types them, and the addresses the protocol library gets:
// every name percent-encoded, FTP's root spelled as the library wants it.
#include "publish/destination.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

struct UrlCase {
  const char* address;
  const char* relative;
  const char* url;  // nullptr: the address is refused
};

TEST(Destination, ParsesAndEncodesAddresses) {
  const UrlCase cases[] = {
      {"sftp://me@example.jp/var/www/album", "html/1.html",
       "sftp://example.jp:22/var/www/album/html/1.html"},
      {"sftp://me@example.jp:2222/~/public_html/", "images/旅 #1 50%.jpg",
       "sftp://example.jp:2222/~/public_html/images/%E6%97%85%20%231%2050%25.jpg"},
      {"ftps://me@ftp.example.jp/www", "images/a😀.jpg",
       "ftp://ftp.example.jp:21/www/images/a%F0%9F%98%80.jpg"},
      {"ftp://me@ftp.example.jp:2121//srv/www", "x.html", "ftp://ftp.example.jp:2121/%2Fsrv/www/x.html"},
      {"ftp://me@ftp.example.jp", "images/", "ftp://ftp.example.jp:21/images/"},
      {"sftp://me@example.jp/srv/%E6%97%85%20site%20%231%2050%25%7B", "x.html",
       "sftp://example.jp:22/srv/%E6%97%85%20site%20%231%2050%25%7B/x.html"},
      {"http://me@example.jp/www", "", nullptr},
      {"sftp://example.jp/www", "", nullptr},           // no user
      {"sftp://me:secret@example.jp/www", "", nullptr}, // a password has no place in it
      {"sftp://me@example.jp/www/../etc", "", nullptr},
      {"not an address", "", nullptr},
  };
  for (const UrlCase& c : cases) {
    QString error;
    const auto d = Destination::parse(QString::fromUtf8(c.address), &error);
    if (!c.url) {
      EXPECT_FALSE(d) << c.address;
      EXPECT_FALSE(error.isEmpty()) << c.address;
      continue;
    }
    ASSERT_TRUE(d) << c.address << ": " << error.toStdString();
    EXPECT_EQ(d->urlOf(QString::fromUtf8(c.relative)), QByteArray(c.url)) << c.address;
    // What the window saves is read back as the same destination.
    EXPECT_EQ(Destination::parse(d->address(), nullptr), d) << c.address;
  }
}

TEST(Destination, CommandsNameRemotePaths) {
  const auto sftp = Destination::parse(u"sftp://me@h/~/www"_qs, nullptr);
  ASSERT_TRUE(sftp);
  EXPECT_EQ(sftp->remotePath(u"images/a b.jpg"_qs), u"/~/www/images/a b.jpg"_qs);
  // FTP commands run in the file's own folder.
  const auto ftp = Destination::parse(u"ftps://me@h/www"_qs, nullptr);
  ASSERT_TRUE(ftp);
  EXPECT_EQ(ftp->remotePath(u"images/a b.jpg"_qs), u"a b.jpg"_qs);
}

}  // namespace
