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

// The question about a certificate no authority vouches for says what else is wrong with it: a
// date it is not valid at (with the date), a name that is not the host's.
TEST(FtpsPublish, CertificateQuestionSaysWhatIsWrong) {
  if (!FtpServer::available()) GTEST_SKIP() << "needs root and vsftpd (scripts/install-deps.sh)";
  QStandardPaths::setTestModeEnabled(true);
  struct Row {
    const char* name;
    QString subject, validFrom, validUntil;
    QStringList says, saysNot;
  };
  const Row rows[] = {
      {"fresh, made out to another name", u"/CN=fern-test"_qs, {}, {},
       {u"発行先（fern-test）は接続先の 127.0.0.1 と違います"_qs}, {u"有効期限"_qs, u"まだ有効"_qs}},
      {"expired in 2020", u"/CN=127.0.0.1"_qs, u"20190101000000Z"_qs, u"20200601120000Z"_qs,
       {u"有効期限が切れています"_qs, u"2020年6月1日 12:00 UTC"_qs}, {u"と違います"_qs}},
      {"valid only from 2090", u"/CN=fern-test"_qs, u"20900101000000Z"_qs, u"20910101000000Z"_qs,
       {u"まだ有効になっていません"_qs, u"2090年1月1日"_qs, u"と違います"_qs}, {u"有効期限が切れて"_qs}},
  };
  for (const Row& row : rows) {
    FtpServer server;
    server.stop();
    server.newCertificate(row.subject, row.validFrom, row.validUntil);
    ASSERT_TRUE(server.start()) << row.name;
    TempFolder album, trust;
    album.write(u"html/album-index.html"_qs, "<p>1</p>");
    const Destination d = *Destination::parse(server.address(), nullptr);
    FakePrompt prompt;  // answers No: nothing is trusted
    std::atomic<bool> cancel{false};
    RemoteHost host(d, {}, {trust.file(u"known_hosts"_qs), trust.file(u"certificates.json"_qs)},
                    prompt, cancel);
    PublishRecord record(d.address(), album.file(u"html/a.frn"_qs));
    const PublishReport report = publishAlbum(collectPublishSet(album.file(u"html"_qs)), host,
                                              record, prompt, {}, {}, cancel);
    EXPECT_EQ(report.stoppedBy, RemoteResult::Failure::HostNotTrusted) << row.name;
    ASSERT_EQ(prompt.questions.size(), 1) << row.name;
    const QString& question = prompt.questions[0];
    for (const QString& text : row.says)
      EXPECT_TRUE(question.contains(text)) << row.name << ": " << question.toStdString();
    for (const QString& text : row.saysNot)
      EXPECT_FALSE(question.contains(text)) << row.name << ": " << question.toStdString();
    EXPECT_TRUE(QDir(server.remote()).isEmpty()) << row.name;
  }
}

}  // namespace
