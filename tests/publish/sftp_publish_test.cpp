// Publishing to a real OpenSSH server on the loopback address: what arrives, what is sent again,
// the host key checks, refused logins and writes, a server that dies in the middle of a file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <future>

#include "publish/publish_record.h"
#include "publish/publish_set.h"
#include "publish/publisher.h"
#include "publish/remote_host.h"
#include "support/exif_jpeg.h"
#include "support/exiftool.h"
#include "support/fake_prompt.h"
#include "support/folder_tree.h"
#include "support/log_capture.h"
#include "support/placed_files.h"
#include "support/qt_printers.h"
#include "support/ssh_server.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// Every file below a folder with its content, for comparing the local album with the remote.
QMap<QString, QByteArray> tree(const QString& root) {
  QMap<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    f.open(QIODevice::ReadOnly);
    out.insert(QDir(root).relativeFilePath(f.fileName()), f.readAll());
  }
  return out;
}

// The paths whose content differs between two trees, or that only one of them has.
QStringList differences(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
  QStringList out;
  for (auto it = a.begin(); it != a.end(); ++it)
    if (b.value(it.key(), "\x01missing") != it.value()) out << it.key();
  for (auto it = b.begin(); it != b.end(); ++it)
    if (!a.contains(it.key())) out << it.key();
  return out;
}

// One publish of album's html folder to a server of a test's own, with the server's key known
// and the user's key; the record it leaves is removed again.
PublishReport publishOnce(const SshServer& server, const TempFolder& album) {
  TempFolder home;
  const QString knownHosts = home.write(u"known_hosts"_qs, server.knownHostsLine());
  FakePrompt prompt;
  std::atomic<bool> cancel{false};
  const Destination d = *Destination::parse(server.address(server.remote()), nullptr);
  RemoteHost host(d, {server.userKey(), {}}, {knownHosts, {}}, prompt, cancel);
  PublishRecord record(d.address(), album.file(u"html/x.frn"_qs));
  const PublishReport report =
      publishAlbum(collectPublishSet(album.file(u"html"_qs)), host, record, prompt, {}, {}, cancel);
  QFile::remove(record.path());
  return report;
}

class SftpPublish : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SshServer::available()) GTEST_SKIP() << "sshd is not installed (scripts/install-deps.sh)";
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(m_server.running());
    m_knownHosts = m_home.write(u".ssh/known_hosts"_qs, m_server.knownHostsLine());
    m_album.write(u"images/旅 😀 #1 50%.jpg"_qs, QByteArray(5000, 'a'));
    m_album.write(u"images/b.jpg"_qs, QByteArray(7000, 'b'));
    m_album.write(u"thumbnails/b.jpg.jpg"_qs, "tb");
    m_album.write(u"html/album.frn"_qs, "project");
    m_album.write(u"html/1.html"_qs,
                  "<img src=\"../images/%E6%97%85%20%F0%9F%98%80%20%231%2050%25.jpg\">");
    m_album.write(u"html/2.html"_qs, "<img src=\"../images/b.jpg\">");
    m_album.write(
        u"html/album-list.html"_qs,
        "<a href=\"1.html\">1</a><a href=\"2.html\">2</a><img src=\"../thumbnails/b.jpg.jpg\">");
  }
  void TearDown() override {
    QFile::remove(PublishRecord(m_server.address(m_server.remote()), project()).path());
  }

  QString project() const { return m_album.file(u"html/album.frn"_qs); }
  Destination destination() const {
    return *Destination::parse(m_server.address(m_server.remote()), nullptr);
  }

  PublishReport publish(PublishOptions options = {}, Credentials credentials = {},
                        const PublishProgressFn& progress = {}) {
    if (credentials.identityFile.isEmpty()) credentials.identityFile = m_server.userKey();
    options.firstPauseMs = 50;
    RemoteHost host(destination(), credentials, {m_knownHosts, {}}, m_prompt, m_cancel);
    if (m_silenceMs > 0) host.setSilenceLimit(m_silenceMs);
    PublishRecord record(destination().address(), project());
    return publishAlbum(collectPublishSet(m_album.file(u"html"_qs), false, m_header), host, record,
                        m_prompt, options, progress, m_cancel);
  }

  QMap<QString, QByteArray> expectedRemote() {
    QMap<QString, QByteArray> local = tree(m_album.path());
    local.remove(u"html/album.frn"_qs);
    return local;
  }

  SshServer m_server;
  TempFolder m_album;
  TempFolder m_home;
  QString m_knownHosts;
  FakePrompt m_prompt;
  std::atomic<bool> m_cancel{false};
  int m_silenceMs = 0;  // the host's silence limit when set
  QString m_header;     // the header whose pages go; every page of html when empty
};

// The lines of a report that name links to the site around the album.
QStringList outsideLines(const PublishReport& report) {
  return report.lines(false).filter(u"アルバムの外へのリンク"_qs);
}

TEST_F(SftpPublish, SendsTheAlbumThenOnlyWhatChanged) {
  const PublishReport first = publish();
  EXPECT_TRUE(first.complete()) << first.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(first.sent.size(), 6);
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()),
            QStringList());  // no temporary file left behind
  // The list page goes last, after the pages and pictures it leads to.
  EXPECT_EQ(first.sent.last(), u"html/album-list.html"_qs);

  const PublishReport unchanged = publish();
  EXPECT_TRUE(unchanged.complete());
  EXPECT_TRUE(unchanged.sent.isEmpty()) << unchanged.sent.join(u' ').toStdString();

  // A page changed here, a picture deleted there, a page changed there: each goes again.
  m_album.write(u"html/2.html"_qs, "<img src=\"../images/b.jpg\"><p>new comment</p>");
  QFile::remove(m_server.remote() + u"/images/b.jpg"_qs);
  {
    QFile page(m_server.remote() + u"/html/1.html"_qs);
    page.open(QIODevice::Append);
    page.write("tampered");
  }
  const PublishReport again = publish();
  EXPECT_TRUE(again.complete());
  QStringList sent = again.sent;
  sent.sort();
  EXPECT_EQ(sent, (QStringList{u"html/1.html"_qs, u"html/2.html"_qs, u"images/b.jpg"_qs}));
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()), QStringList());
}

// The hash recorded for a file is that of the bytes sent; whether a file goes again when its time
// moved is decided by its content alone.
TEST_F(SftpPublish, ContentDecidesWhenOnlyTheTimeMoved) {
  ASSERT_TRUE(publish().complete());
  const QDateTime later = QDateTime::currentDateTime().addSecs(3600);
  const auto touch = [&](const QString& relative) {
    QFile file(m_album.file(relative));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
  };
  touch(u"html/1.html"_qs);                                  // same bytes
  m_album.write(u"images/b.jpg"_qs, QByteArray(7000, 'c'));  // same size, other bytes
  touch(u"images/b.jpg"_qs);
  const PublishReport again = publish();
  EXPECT_TRUE(again.complete()) << again.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(again.sent, QStringList{u"images/b.jpg"_qs});
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()), QStringList());
  // With the new time recorded, nothing goes.
  EXPECT_EQ(publish().sent, QStringList());
}

TEST_F(SftpPublish, UnusedFilesAreRemovedOnlyOnRequest) {
  ASSERT_TRUE(publish().complete());
  m_album.write(u"html/2.html"_qs, "<p>no picture</p>");
  QFile::remove(m_album.file(u"images/b.jpg"_qs));
  const PublishReport kept = publish();
  EXPECT_EQ(kept.unused, QStringList{u"images/b.jpg"_qs});
  EXPECT_TRUE(QFile::exists(m_server.remote() + u"/images/b.jpg"_qs));

  PublishOptions remove;
  remove.removeUnused = true;
  m_prompt.answer(true);
  const PublishReport removed = publish(remove);
  EXPECT_EQ(removed.removed, QStringList{u"images/b.jpg"_qs});
  ASSERT_EQ(m_prompt.questions.size(), 1);
  EXPECT_TRUE(m_prompt.questions[0].contains(u"images/b.jpg"_qs));
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()), QStringList());
}

// The Return URL and the parts folder lead to the site around the album: named once each, looked
// for where the host lists their folder, never a reason to hold the album back. A link into the
// album that leads nowhere still is.
TEST_F(SftpPublish, LinksOutsideTheAlbumAreNamedOnceAndLookedForOnTheHost) {
  const QByteArray around =
      "<a href=\"../index.html\">top</a><link rel=stylesheet href=\"../../parts/p.css\">"
      "<a href=\"../site/about.html\">about</a>";
  m_album.write(u"html/1.html"_qs,
                around + "<img src=\"../images/%E6%97%85%20%F0%9F%98%80%20%231%2050%25.jpg\">");
  m_album.write(u"html/2.html"_qs, around + "<img src=\"../images/b.jpg\">");
  const PublishReport first = publish();
  EXPECT_TRUE(first.complete()) << first.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(first.sent.size(), 6);
  EXPECT_EQ(
      outsideLines(first),
      (QStringList{u"アルバムの外へのリンク: ../index.html（2 ページ、サーバーにもありません。"
                   "リンク先を置くか、リンクを直してください）"_qs,
                   u"アルバムの外へのリンク: ../../parts/p.css（2 ページ、公開先のフォルダの外の"
                   "ため確かめていません）"_qs,
                   u"アルバムの外へのリンク: ../site/about.html（2 ページ、サーバーにもありませ"
                   "ん。リンク先を置くか、リンクを直してください）"_qs}));

  // The site's own pages put on the host by hand are found there, and left as they are.
  for (const QString& page : {u"index.html"_qs, u"site/about.html"_qs}) {
    QDir().mkpath(QFileInfo(m_server.remote() + u'/' + page).absolutePath());
    QFile file(m_server.remote() + u'/' + page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the site");
  }
  PublishOptions removing;
  removing.removeUnused = true;
  const PublishReport again = publish(removing);
  EXPECT_TRUE(again.complete()) << again.lines(false).join(u'\n').toStdString();
  const QStringList lines = outsideLines(again);
  ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines[0].endsWith(u"../index.html（2 ページ、サーバーにあります）"_qs));
  EXPECT_TRUE(lines[2].endsWith(u"../site/about.html（2 ページ、サーバーにあります）"_qs));
  EXPECT_EQ(QFile(m_server.remote() + u"/index.html"_qs).size(), 8);
  EXPECT_TRUE(m_prompt.questions.isEmpty()) << m_prompt.questions.join(u'\n').toStdString();

  // A picture of the album that is not there holds everything back, as it always did.
  m_album.write(u"html/2.html"_qs, around + "<img src=\"../images/gone.jpg\">");
  const PublishReport refused = publish();
  EXPECT_FALSE(refused.complete());
  EXPECT_TRUE(refused.sent.isEmpty());
  ASSERT_EQ(refused.brokenLinks.size(), 1);
  EXPECT_TRUE(refused.brokenLinks[0].reason.startsWith(u"../images/gone.jpg"_qs));
  EXPECT_EQ(outsideLines(refused).size(), 3);
}

// After the header changed, the earlier header's list page and a page of a picture no longer
// listed stay in the output folder: they do not go, and their broken links stop nothing.
TEST_F(SftpPublish, OnlyTheHeadersPagesGo) {
  m_header = u"album"_qs;
  m_album.write(u"html/abcabc-list.html"_qs, "<a href=\"3.html\">3</a>");
  m_album.write(u"html/3.html"_qs, "<img src=\"../images/gone.jpg\">");
  const PublishReport report = publish();
  EXPECT_TRUE(report.complete()) << report.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(report.sent.size(), 6);
  EXPECT_FALSE(QFileInfo::exists(m_server.remote() + u"/html/abcabc-list.html"_qs));
  EXPECT_FALSE(QFileInfo::exists(m_server.remote() + u"/html/3.html"_qs));
  EXPECT_EQ(collectPublishSet(m_album.file(u"html"_qs), false, m_header).otherPages,
            (QStringList{u"3.html"_qs, u"abcabc-list.html"_qs}));
}

TEST_F(SftpPublish, DryRunSendsNothing) {
  PublishOptions dry;
  dry.dryRun = true;
  const PublishReport report = publish(dry);
  EXPECT_EQ(report.sent.size(), 6);
  EXPECT_TRUE(tree(m_server.remote()).isEmpty());
}

TEST_F(SftpPublish, HostKeyIsTrustedOnlyWhenKnownOrAccepted) {
  // Unknown: the fingerprint is shown; No sends nothing, Yes adds the key for ssh too.
  QFile::remove(m_knownHosts);
  const PublishReport refused = publish();
  EXPECT_FALSE(refused.complete());
  ASSERT_EQ(m_prompt.questions.size(), 1);
  EXPECT_TRUE(m_prompt.questions[0].contains(u"SHA256:"_qs));
  EXPECT_TRUE(tree(m_server.remote()).isEmpty());

  m_prompt.answer(true);
  EXPECT_TRUE(publish().complete());
  QFile known(m_knownHosts);
  ASSERT_TRUE(known.open(QIODevice::ReadOnly));
  EXPECT_EQ(known.readAll(), m_server.knownHostsLine());

  // Changed: refused loudly, without asking.
  QFile otherHostKey(m_server.otherKey() + u".pub"_qs);
  otherHostKey.open(QIODevice::ReadOnly);
  const QList<QByteArray> other = otherHostKey.readAll().trimmed().split(' ');
  m_home.write(u".ssh/known_hosts"_qs, "[127.0.0.1]:" + QByteArray::number(m_server.port()) + ' ' +
                                           other[0] + ' ' + other[1] + '\n');
  m_album.write(u"html/2.html"_qs, "<p>changed</p>");
  const LogCapture log;
  const PublishReport changed = publish();
  EXPECT_EQ(changed.stoppedBy, RemoteResult::Failure::HostKeyChanged)
      << changed.stopped.toStdString();
  EXPECT_EQ(m_prompt.questions.size(), 2);
  EXPECT_TRUE(log.has(QtWarningMsg, u"fern.publish"_qs, {u"host key refused"_qs, u"SHA256:"_qs}))
      << log.all();
}

TEST_F(SftpPublish, RefusedLoginAndWritesAreReported) {
  Credentials wrongKey{m_server.otherKey(), {}};
  const PublishReport login = publish({}, wrongKey);
  EXPECT_EQ(login.stoppedBy, RemoteResult::Failure::LoginFailed) << login.stopped.toStdString();

  // A file on the host replaced by a folder: that file is not sent, nor the pages after it.
  QDir().mkpath(m_server.remote() + u"/images/b.jpg"_qs);
  const PublishReport folder = publish();
  EXPECT_FALSE(folder.complete());
  ASSERT_FALSE(folder.notSent.isEmpty());
  EXPECT_EQ(folder.notSent[0].path, u"images/b.jpg"_qs);
  EXPECT_EQ(folder.notSent[0].kind, StatusKind::Exists);
  EXPECT_FALSE(QFile::exists(m_server.remote() + u"/html/album-list.html"_qs));
}

// Sent as it is, an original that tells where it was taken goes out only on the user's yes; a
// dry run names it.
TEST_F(SftpPublish, OriginalsWithAPlaceGoOnlyOnYes) {
  QImage image(32, 24, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  const QString path = m_album.write(u"images/b.jpg"_qs, exif_jpeg::encodeJpeg(image));
  QProcess tool;
  tool.start(u"exiftool"_qs,
             {u"-q"_qs, u"-overwrite_original"_qs, u"-GPSLatitude=35.6"_qs, u"-GPSLatitudeRef=N"_qs,
              u"-GPSLongitude=139.7"_qs, u"-GPSLongitudeRef=E"_qs, path});
  ASSERT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0)
      << "exiftool (libimage-exiftool-perl) is needed";

  PublishOptions asTaken;
  asTaken.originals = OriginalsSent::AsTaken;
  PublishOptions dry = asTaken;
  dry.dryRun = true;
  EXPECT_EQ(publish(dry).withPlace, QStringList{u"images/b.jpg"_qs});
  EXPECT_TRUE(m_prompt.questions.isEmpty());

  const PublishReport refused = publish(asTaken);  // the prompt answers No
  ASSERT_EQ(m_prompt.questions.size(), 1);
  EXPECT_TRUE(m_prompt.questions[0].contains(u"images/b.jpg"_qs))
      << m_prompt.questions[0].toStdString();
  EXPECT_TRUE(refused.stopped.contains(u"位置情報"_qs)) << refused.stopped.toStdString();
  EXPECT_TRUE(refused.sent.isEmpty());
  EXPECT_TRUE(tree(m_server.remote()).isEmpty());

  m_prompt.answer(true);
  const PublishReport accepted = publish(asTaken);
  EXPECT_TRUE(accepted.complete()) << accepted.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()), QStringList());
  EXPECT_TRUE(accepted.lines(false).contains(u"位置情報あり: images/b.jpg"_qs));
  // Once it is on the host, the next publish has nothing to ask.
  publish(asTaken);
  EXPECT_EQ(m_prompt.questions.size(), 2);
}

TEST_F(SftpPublish, WrongPassphraseIsALoginFailure) {
  const QString key = m_server.passphraseKey(u"秘密 pass"_qs);
  const PublishReport wrong = publish({}, {key, u"wrong"_qs});
  EXPECT_EQ(wrong.stoppedBy, RemoteResult::Failure::LoginFailed) << wrong.stopped.toStdString();
  EXPECT_TRUE(wrong.sent.isEmpty());
  const PublishReport right = publish({}, {key, u"秘密 pass"_qs});
  EXPECT_TRUE(right.complete()) << right.lines(false).join(u'\n').toStdString();
}

// A remote folder on a small file system of its own (needs root and mount; skipped otherwise).
TEST_F(SftpPublish, DiskFullOnTheHostIsSaidAndNothingIsClaimed) {
  const QString small = m_server.remote() + u"/images"_qs;
  QDir().mkpath(small);
  if (QProcess::execute(u"mount"_qs,
                        {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=64k"_qs, u"tmpfs"_qs, small}) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  struct Unmount {
    QString folder;
    ~Unmount() { QProcess::execute(u"umount"_qs, {u"-l"_qs, folder}); }
  } unmount{small};
  m_album.write(u"images/b.jpg"_qs, QByteArray(256 * 1024, 'b'));
  const PublishReport full = publish();
  EXPECT_EQ(full.stoppedBy, RemoteResult::Failure::DiskFull) << full.stopped.toStdString();
  EXPECT_FALSE(QFile::exists(small + u"/b.jpg"_qs));
  EXPECT_EQ(QDir(small).entryList({u".b.jpg.*"_qs}, QDir::Files | QDir::Hidden),
            QStringList());  // the part that came is gone
  EXPECT_FALSE(QFile::exists(m_server.remote() + u"/html/2.html"_qs));
  PublishRecord record(destination().address(), project());
  record.load();
  EXPECT_EQ(record.find(u"images/b.jpg"_qs), nullptr);
}

// The publisher tells the host whether something stands at a file's place by the listing it made
// before sending; a file that came there since is replaced all the same, a name with 旅 😀 # % too.
TEST_F(SftpPublish, APlaceTakenSinceTheListingIsReplaced) {
  const QString relative = u"images/旅 😀 #1 50%.jpg"_qs;
  ASSERT_TRUE(QDir().mkpath(m_server.remote() + u"/images"_qs));
  for (const bool occupied : {false, true}) {
    QFile stale(m_server.remote() + u'/' + relative);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    RemoteHost host(destination(), {m_server.userKey(), {}}, {m_knownHosts, {}}, m_prompt,
                    m_cancel);
    const RemoteResult sent = host.upload(m_album.file(relative), relative, {}, occupied);
    EXPECT_TRUE(sent.ok()) << occupied << ' ' << sent.message.toStdString();
    const QMap<QString, QByteArray> remote = tree(m_server.remote());
    EXPECT_EQ(remote.keys(), QStringList{relative}) << occupied;  // no temporary file left behind
    EXPECT_EQ(remote.value(relative), QByteArray(5000, 'a')) << occupied;
  }
}

TEST(SftpPublishReadOnly, PermissionDeniedIsSaid) {
  if (!SshServer::available()) GTEST_SKIP();
  QStandardPaths::setTestModeEnabled(true);
  SshServer server(/*readOnly=*/true);
  TempFolder album;
  album.write(u"html/1.html"_qs, "<p>1</p>");
  const PublishReport report = publishOnce(server, album);
  ASSERT_EQ(report.notSent.size(), 1);
  EXPECT_EQ(report.notSent[0].kind, StatusKind::Permission)
      << report.notSent[0].reason.toStdString();
}

// A cancel once the first file arrived: every file left, the one on its way among them, is
// reported not sent as cancelled, not as a fault of the host.
TEST_F(SftpPublish, ACancelledRunReportsTheRestAsCancelled) {
  PublishOptions one;
  one.connections = 1;
  const PublishReport cancelled = publish(one, {}, [&](const PublishProgress& p) {
    if (p.filesDone >= 1) m_cancel = true;
  });
  m_cancel = false;
  ASSERT_FALSE(cancelled.notSent.isEmpty()) << cancelled.lines(false).join(u'\n').toStdString();
  for (const Status& s : cancelled.notSent)
    EXPECT_EQ(s.kind, StatusKind::Cancelled) << s.message().toStdString();
}

TEST_F(SftpPublish, ServerKilledMidFileThenResumed) {
  // Big enough that the server dies while it is on its way.
  QByteArray big(24 * 1024 * 1024, 0);
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 4099);
  m_album.write(u"images/big.jpg"_qs, big);
  m_album.write(u"html/3.html"_qs, "<img src=\"../images/big.jpg\">");
  bool killed = false;
  const PublishReport broken = publish({}, {}, [&](const PublishProgress& p) {
    if (!killed && p.current == u"images/big.jpg"_qs &&
        p.bytesDone > 6000 + 5000 + 4 * 1024 * 1024) {
      killed = true;
      m_server.stop();
    }
  });
  ASSERT_TRUE(killed);
  EXPECT_FALSE(broken.complete());
  EXPECT_EQ(broken.stoppedBy, RemoteResult::Failure::ConnectionLost)
      << broken.stopped.toStdString();
  // Reached once, the host is said to have gone away, not never to have been there.
  EXPECT_TRUE(broken.stopped.startsWith(u"サーバーとの接続が切れ"_qs)) << broken.stopped.toStdString();
  EXPECT_FALSE(QFile::exists(m_server.remote() + u"/images/big.jpg"_qs));
  {
    PublishRecord record(destination().address(), project());
    record.load();
    EXPECT_EQ(record.find(u"images/big.jpg"_qs), nullptr);  // never claimed
  }

  ASSERT_TRUE(m_server.start());
  const PublishReport resumed = publish();
  EXPECT_TRUE(resumed.complete()) << resumed.lines(false).join(u'\n').toStdString();
  EXPECT_TRUE(resumed.sent.contains(u"images/big.jpg"_qs));
  EXPECT_FALSE(resumed.sent.contains(u"images/b.jpg"_qs));  // arrived before the server died
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()), QStringList());
}

// A host that lets one login at a time be under way refuses most of the further connections,
// those opened while the host is listed and those of each step alike: the one it let in sends
// what they would have, and the whole album arrives.
TEST(SftpPublishOneLoginAtATime, RefusedConnectionsLeaveTheirShareToTheOthers) {
  if (!SshServer::available()) GTEST_SKIP();
  QStandardPaths::setTestModeEnabled(true);
  SshServer server(false, u"MaxStartups 1\n"_qs);
  ASSERT_TRUE(server.running());
  TempFolder album;
  QString list;
  for (int i = 0; i < 300; ++i) {
    album.write(QStringLiteral("images/p%1.jpg").arg(i), QByteArray::number(i));
    list += QStringLiteral("<img src=\"../images/p%1.jpg\">").arg(i);
  }
  album.write(u"html/album-list.html"_qs, list.toUtf8());
  const PublishReport report = publishOnce(server, album);
  EXPECT_TRUE(report.complete()) << report.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(report.sent.size(), 301);
  EXPECT_EQ(differences(tree(server.remote()), tree(album.path())), QStringList());
}

TEST_F(SftpPublish, TwoThousandFiles) {
  QString list = u"<img src=\"../thumbnails/b.jpg.jpg\">"_qs;
  for (int i = 0; i < 2000; ++i) {
    const QString name = QStringLiteral("p%1.jpg").arg(i);
    m_album.write(u"images/"_qs + name, QByteArray::number(i));
    list += QStringLiteral("<img src=\"../images/%1\">").arg(name);
  }
  m_album.write(u"html/album-list.html"_qs, list.toUtf8());
  const PublishReport first = publish();
  EXPECT_TRUE(first.complete()) << first.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()), QStringList());
  const PublishReport again = publish();
  EXPECT_TRUE(again.sent.isEmpty());
  EXPECT_GE(again.unchanged.size(), 2000);
}

// What stands on the host and is not ours is neither written through nor removed: a link planted
// where a part of ours might go, a link at a file's own place, a folder that is a link.
TEST_F(SftpPublish, SendingNeverWritesThroughALink) {
  struct Row {
    const char* name;
    std::function<void(const QString& remote, const QString& outside)> plant;
    QStringList notSent;  // the files that must not go
  };
  const auto link = [](const QString& target, const QString& at) {
    QDir().mkpath(QFileInfo(at).absolutePath());
    ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
  };
  const Row rows[] = {
      {"a link at the part's old name",
       [&](const QString& r, const QString& o) {
         link(o + u"/victim.jpg"_qs, r + u"/images/.b.jpg.fernpart"_qs);
       },
       {}},
      {"a link at the file's own place",
       [&](const QString& r, const QString& o) { link(o + u"/victim.jpg"_qs, r + u"/images/b.jpg"_qs); },
       {}},
      {"a folder that is a link out",
       [&](const QString& r, const QString& o) { link(o, r + u"/thumbnails"_qs); },
       // and the pages after it, which show it
       {u"html/1.html"_qs, u"html/2.html"_qs, u"html/album-list.html"_qs,
        u"thumbnails/b.jpg.jpg"_qs}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString remote = m_server.remote(), outside = m_server.path(u"outside"_qs);
    QDir(remote).removeRecursively();
    QDir(outside).removeRecursively();
    QDir().mkpath(remote);
    QDir().mkpath(outside);
    QFile victim(outside + u"/victim.jpg"_qs);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("the user's own");
    victim.close();
    QFile::remove(PublishRecord(destination().address(), project()).path());
    row.plant(remote, outside);
    const Tree outsideBefore = snapshot(outside);

    const PublishReport report = publish();
    EXPECT_EQ(snapshot(outside), outsideBefore);  // nothing written or removed out there
    QStringList notSent;
    for (const Status& s : report.notSent) notSent << s.path;
    notSent.sort();
    EXPECT_EQ(notSent, row.notSent) << report.lines(false).join(u'\n').toStdString();
    for (const QString& relative : report.sent) {
      const QFileInfo arrived(remote + u'/' + relative);
      EXPECT_FALSE(arrived.isSymLink()) << relative.toStdString();
      QFile sent(arrived.filePath()), local(m_album.file(relative));
      ASSERT_TRUE(sent.open(QIODevice::ReadOnly) && local.open(QIODevice::ReadOnly));
      EXPECT_EQ(sent.readAll(), local.readAll()) << relative.toStdString();
    }
    // A link under a part's name is nobody's part of ours: it stays, and no part of ours does.
    QStringList parts = QDir(remote + u"/images"_qs).entryList({u".*fernpart"_qs}, QDir::Files | QDir::System | QDir::Hidden);
    EXPECT_EQ(parts, row.name == rows[0].name ? QStringList{u".b.jpg.fernpart"_qs} : QStringList());
  }
}

// The parts that a run cut off left behind go at the next run, those of plain files only.
TEST_F(SftpPublish, LeftoverPartsOfOursGoAndNothingElse) {
  const QString images = m_server.remote() + u"/images"_qs;
  QDir().mkpath(images);
  const QStringList leftovers{u".b.jpg.fernpart"_qs, u".b.jpg.0123456789abcdef.fernpart"_qs};
  for (const QString& name : leftovers) {
    QFile part(images + u'/' + name);
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("part");
  }
  QFile mine(images + u"/.mine.fernpart.txt"_qs);
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.close();
  ASSERT_TRUE(QFile::link(m_server.path(u"elsewhere"_qs), images + u"/.b.jpg.fedcba9876543210.fernpart"_qs));
  const PublishReport report = publish();
  EXPECT_TRUE(report.complete()) << report.lines(false).join(u'\n').toStdString();
  QStringList left = QDir(images).entryList(QDir::Files | QDir::Hidden | QDir::System);
  left.sort();
  EXPECT_EQ(left, (QStringList{u".b.jpg.fedcba9876543210.fernpart"_qs, u".mine.fernpart.txt"_qs,
                               u"b.jpg"_qs, u"旅 😀 #1 50%.jpg"_qs}));
}

// --delete and the dialog remove only what this album sent and no longer has: not the user's
// files beside ours, not one replaced on the host since, nothing behind a link or outside the
// folder, whatever the record says. The dry run lists exactly what would go.
TEST_F(SftpPublish, RemovingTakesOnlyWhatThisAlbumSent) {
  ASSERT_TRUE(publish().complete());
  const QString remote = m_server.remote(), outside = m_server.path(u"outside"_qs);
  const auto put = [](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  for (const QString& own : {u"html/.htaccess"_qs, u"images/mine.txt"_qs, u"images/DSC9999.JPG"_qs})
    put(remote + u'/' + own, "the user's own");
  put(outside + u"/keep.txt"_qs, "keep");
  put(outside + u"/victim.jpg"_qs, "victim");
  ASSERT_TRUE(QFile::link(outside, remote + u"/thumbnails-small"_qs));
  {
    // A record that claims more than was sent: behind the link, outside, absolute.
    PublishRecord record(destination().address(), project());
    record.load();
    SentFile claimed = *record.find(u"images/b.jpg"_qs);
    claimed.size = claimed.remote.size = 4;
    claimed.remote.time.clear();
    for (const QString& name : {u"thumbnails-small/keep.txt"_qs, u"../outside/victim.jpg"_qs,
                                u"images/../../outside/keep.txt"_qs, u"/etc/hostname"_qs})
      record.set(name, claimed);
    ASSERT_TRUE(record.save().ok);
  }
  // The album no longer has b.jpg nor its thumbnail; the thumbnail on the host was replaced.
  m_album.write(u"html/2.html"_qs, "<p>no picture</p>");
  m_album.write(u"html/album-list.html"_qs, "<a href=\"1.html\">1</a><a href=\"2.html\">2</a>");
  QFile::remove(m_album.file(u"images/b.jpg"_qs));
  QFile::remove(m_album.file(u"thumbnails/b.jpg.jpg"_qs));
  put(remote + u"/thumbnails/b.jpg.jpg"_qs, "replaced by the user");
  const Tree outsideBefore = snapshot(outside);

  PublishOptions options;
  options.removeUnused = true;
  options.dryRun = true;
  const PublishReport dry = publish(options);
  EXPECT_EQ(dry.unused, QStringList{u"images/b.jpg"_qs});
  EXPECT_EQ(dry.lines(true).filter(u"削除できるファイル"_qs),
            QStringList{u"削除できるファイル: images/b.jpg"_qs});
  EXPECT_TRUE(QFile::exists(remote + u"/images/b.jpg"_qs));

  options.dryRun = false;
  m_prompt.answer(true);
  const PublishReport removed = publish(options);
  EXPECT_TRUE(removed.complete()) << removed.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(removed.removed, QStringList{u"images/b.jpg"_qs});
  ASSERT_EQ(m_prompt.questions.size(), 1);
  EXPECT_TRUE(m_prompt.questions[0].endsWith(u"削除しますか？\rimages/b.jpg"_qs))
      << m_prompt.questions[0].toStdString();
  EXPECT_FALSE(QFile::exists(remote + u"/images/b.jpg"_qs));
  for (const QString& kept : {u"html/.htaccess"_qs, u"images/mine.txt"_qs, u"images/DSC9999.JPG"_qs,
                              u"thumbnails/b.jpg.jpg"_qs})
    EXPECT_TRUE(QFile::exists(remote + u'/' + kept)) << kept.toStdString();
  EXPECT_EQ(snapshot(outside), outsideBefore);
}

// A host that stops answering in the middle (every process of the server stopped once the first
// file arrived) ends the publish, which names what it did not send; the next one completes.
TEST_F(SftpPublish, AHostFallingSilentEndsThePublish) {
  m_silenceMs = 1000;
  std::atomic<bool> frozen{false};
  const auto arrivedThere = [&] {
    const QStringList names = tree(m_server.remote()).keys();
    return std::any_of(names.begin(), names.end(),
                       [](const QString& n) { return !n.endsWith(u".fernpart"_qs); });
  };
  auto running = std::async(std::launch::async, [&] {
    return publish({}, {}, [&](const PublishProgress& p) {
      if (!frozen && p.filesDone >= 1 && arrivedThere()) {
        frozen = true;
        m_server.freeze();
      }
    });
  });
  // A publish that hangs is let go (the server thawed) so that the test can fail and end.
  const bool ended = running.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
  m_server.thaw();
  ASSERT_TRUE(ended) << "the publish did not end while the host was silent";
  const PublishReport silent = running.get();
  ASSERT_TRUE(frozen.load());
  EXPECT_EQ(silent.stoppedBy, RemoteResult::Failure::HostSilent) << silent.stopped.toStdString();
  EXPECT_TRUE(silent.stopped.contains(u"応答しない"_qs)) << silent.stopped.toStdString();
  // Every file of the album is either sent or named as not sent; the list page is not sent.
  QStringList accounted = silent.sent;
  for (const Status& s : silent.notSent) accounted << s.path;
  accounted.sort();
  QStringList all = expectedRemote().keys();
  EXPECT_EQ(accounted, all);
  EXPECT_FALSE(silent.sent.contains(u"html/album-list.html"_qs));

  const PublishReport next = publish();
  EXPECT_TRUE(next.complete()) << next.lines(false).join(u'\n').toStdString();
  EXPECT_EQ(differences(tree(m_server.remote()), expectedRemote()), QStringList());
}

// A host that takes the connection and never says a word is given up after the silence limit,
// with one retry, and said to be silent.
TEST(SftpPublishSilentHost, AHostThatSaysNothingIsGivenUp) {
  QStandardPaths::setTestModeEnabled(true);
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 8), 0);  // the system takes the connections; nobody answers
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length), 0);
  struct Close {
    int s;
    ~Close() { close(s); }
  } closing{listener};
  TempFolder album, home;
  album.write(u"html/1.html"_qs, "<p>1</p>");
  FakePrompt prompt;
  std::atomic<bool> cancel{false};
  const Destination d = *Destination::parse(
      QStringLiteral("sftp://me@127.0.0.1:%1/srv").arg(ntohs(a.sin_port)), nullptr);
  RemoteHost host(d, {}, {home.file(u"known_hosts"_qs), {}}, prompt, cancel);
  host.setSilenceLimit(300);
  PublishRecord record(d.address(), album.file(u"html/x.frn"_qs));
  const PublishReport report =
      publishAlbum(collectPublishSet(album.file(u"html"_qs)), host, record, prompt, {}, {}, cancel);
  EXPECT_EQ(report.stoppedBy, RemoteResult::Failure::HostSilent) << report.stopped.toStdString();
  EXPECT_TRUE(prompt.questions.isEmpty());
}

}  // namespace

// By default an original goes as its clean copy, under its own name: the host gets no place, no
// serial number and no artist, the same pixels, and no question is asked; the local file stays
// as it was, and an unchanged original is not sent again.
TEST_F(SftpPublish, OriginalsGoAsCleanCopiesByDefault) {
  const QString path =
      m_album.write(u"images/b.jpg"_qs, exif_jpeg::encodeJpeg(exif_jpeg::quadrants(32, 24)));
  ASSERT_TRUE(exiftool::write(path, {u"-GPSLatitude=35.6"_qs, u"-GPSLatitudeRef=N"_qs,
                                     u"-GPSLongitude=139.7"_qs, u"-SerialNumber=SN-0042"_qs,
                                     u"-Artist=Fern Artist"_qs, u"-XMP-photoshop:City=Kyoto"_qs}))
      << "exiftool (libimage-exiftool-perl) is needed";
  const QByteArray local = m_album.read(u"images/b.jpg"_qs);

  const PublishReport first = publish();
  EXPECT_TRUE(first.complete()) << first.lines(false).join(u'\n').toStdString();
  EXPECT_TRUE(m_prompt.questions.isEmpty());
  EXPECT_TRUE(first.withPlace.isEmpty());
  const QString remote = m_server.remote() + u"/images/b.jpg"_qs;
  const QJsonObject tags = exiftool::read(remote);
  ASSERT_FALSE(tags.isEmpty());
  for (const char* tag : {"GPS:GPSLatitude", "ExifIFD:SerialNumber", "IFD0:Artist",
                          "XMP-photoshop:City"})
    EXPECT_FALSE(tags.contains(QLatin1String(tag))) << tag;
  EXPECT_EQ(QImage(remote), QImage(path));
  EXPECT_EQ(m_album.read(u"images/b.jpg"_qs), local);
  EXPECT_EQ(publish().sent, QStringList());
}

// A phone's files of every kind: as taken, those with a place are the question's (HEIC, AVIF
// and clips among them); by default a clip goes as its clean copy (its streams, no location
// atom, no maker), a HEIC or AVIF holding nothing private goes as it is, and one holding a place
// is not sent, with the reason, since nothing here rewrites its metadata.
TEST_F(SftpPublish, PhoneFilesOfEveryKind_AskedAsTaken_CleanedOrRefusedByDefault) {
  if (!placed_files::toolsPresent()) GTEST_SKIP() << "vips, exiftool and ffmpeg are needed";
  const QList<placed_files::Placed> files = placed_files::write(m_album.makeFolder(u"images"_qs));
  ASSERT_FALSE(files.isEmpty());
  QByteArray page;
  QStringList placed;
  for (const placed_files::Placed& f : files) {
    page += "<img src=\"../images/" + f.name.toUtf8() + "\">";
    if (f.place) placed << u"images/"_qs + f.name;
  }
  m_album.write(u"html/3.html"_qs, page);
  placed.sort();

  PublishOptions asTaken;
  asTaken.originals = OriginalsSent::AsTaken;
  asTaken.dryRun = true;
  QStringList asked = publish(asTaken).withPlace;
  asked.sort();
  EXPECT_EQ(asked, placed);

  const PublishReport cleaned = publish();
  EXPECT_TRUE(cleaned.withPlace.isEmpty());
  EXPECT_TRUE(m_prompt.questions.isEmpty());
  QStringList refused;
  for (const Status& s : cleaned.notSent)
    if (s.reason.contains(u"HEIC・AVIF"_qs)) refused << s.path;
  refused.sort();
  EXPECT_EQ(refused, (QStringList{u"images/city.heic"_qs, u"images/gps.avif"_qs,
                                  u"images/gps.heic"_qs}))
      << cleaned.lines(false).join(u'\n').toStdString();
  for (const placed_files::Placed& f : files) {
    SCOPED_TRACE(f.name.toStdString());
    const QString remote = m_server.remote() + u"/images/"_qs + f.name;
    const QString local = m_album.file(u"images/"_qs + f.name);
    if (!f.clip) {
      EXPECT_EQ(QFile::exists(remote), !f.place);
      if (!f.place) {
        EXPECT_EQ(tree(m_server.remote()).value(u"images/"_qs + f.name),
                  m_album.read(u"images/"_qs + f.name));
      }
      continue;
    }
    ASSERT_TRUE(QFile::exists(remote));
    EXPECT_EQ(placed_files::privateTags(remote), QStringList());
    if (f.place) {
      EXPECT_FALSE(placed_files::privateTags(local).isEmpty());
    }
    const clips_test::Probed sent = clips_test::probe(remote), taken = clips_test::probe(local);
    EXPECT_EQ(sent.videoCodec, taken.videoCodec);
    EXPECT_EQ(sent.coded, taken.coded);
    EXPECT_EQ(sent.audioCodec, taken.audioCodec);
  }
  // The refused ones hold back the page that shows them, and an unchanged album sends no clip
  // again.
  EXPECT_FALSE(QFile::exists(m_server.remote() + u"/html/3.html"_qs));
  for (const QString& s : publish().sent) EXPECT_FALSE(s.startsWith(u"images/"_qs)) << s.toStdString();
}
