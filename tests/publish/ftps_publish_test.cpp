// Publishing over FTP with TLS to a real vsftpd on the loopback address: a self-signed
// certificate is used only once the user accepted its fingerprint, and a changed one is refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <atomic>

#include "publish/publish_record.h"
#include "publish/publish_set.h"
#include "publish/publisher.h"
#include "publish/remote_host.h"
#include "support/fake_prompt.h"
#include "support/ftp_server.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

TEST(FtpsPublish, SelfSignedCertificateTrustedOnlyOnceAccepted) {
  if (!FtpServer::available()) GTEST_SKIP() << "needs root and vsftpd (scripts/install-deps.sh)";
  QStandardPaths::setTestModeEnabled(true);
  FtpServer server;
  ASSERT_TRUE(server.running());
  TempFolder album, trust;
  album.write(u"images/旅 😀 #1 50%.jpg"_qs, QByteArray(3000, 'x'));
  album.write(u"html/album-index.html"_qs,
              "<img src=\"../images/%E6%97%85%20%F0%9F%98%80%20%231%2050%25.jpg\">");
  const QString pins = trust.file(u"certificates.json"_qs);
  const Destination d = *Destination::parse(server.address(), nullptr);
  const QString project = album.file(u"html/a.frn"_qs);
  FakePrompt prompt;
  std::atomic<bool> cancel{false};
  const auto publish = [&] {
    RemoteHost host(d, {}, {trust.file(u"known_hosts"_qs), pins}, prompt, cancel);
    PublishRecord record(d.address(), project);
    return publishAlbum(collectPublishSet(album.file(u"html"_qs)), host, record, prompt, {}, {},
                        cancel);
  };

  const PublishReport refused = publish();  // the queue answers No
  EXPECT_FALSE(refused.complete());
  ASSERT_EQ(prompt.questions.size(), 1);
  EXPECT_TRUE(prompt.questions[0].contains(u"fern-test"_qs)) << prompt.questions[0].toStdString();
  EXPECT_TRUE(QDir(server.remote()).isEmpty());

  prompt.answer(true);
  const PublishReport accepted = publish();
  EXPECT_TRUE(accepted.complete()) << accepted.lines(false).join(u'\n').toStdString();
  QFile picture(server.remote() + u"/images/旅 😀 #1 50%.jpg"_qs);
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  EXPECT_EQ(picture.readAll(), QByteArray(3000, 'x'));
  EXPECT_TRUE(QFile::exists(server.remote() + u"/html/album-index.html"_qs));

  // Remembered: no question, nothing to send.
  const PublishReport again = publish();
  EXPECT_TRUE(again.complete());
  EXPECT_TRUE(again.sent.isEmpty());
  EXPECT_EQ(prompt.questions.size(), 2);

  // Another certificate on the same address: refused loudly, without asking.
  server.stop();
  server.newCertificate();
  ASSERT_TRUE(server.start());
  const PublishReport changed = publish();
  EXPECT_EQ(changed.stoppedBy, RemoteResult::Failure::HostKeyChanged)
      << changed.stopped.toStdString();
  EXPECT_EQ(prompt.questions.size(), 2);
  QFile::remove(PublishRecord(d.address(), project).path());
}

}  // namespace
