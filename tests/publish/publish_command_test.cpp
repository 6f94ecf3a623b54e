// `fernlightpage --publish` as a script sees it: exit status 0 when everything arrived, 1 when
// something did not, 2 for settings it cannot use; progress and the report on standard error.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "support/qt_printers.h"
#include "support/settings_text.h"
#include "support/ssh_server.h"
#include "support/temp_folder.h"

namespace {

// The built program runs as a child process against an SSH server of the test's own, and is judged
// by its exit status, its standard error and the files that arrive. SetUp prepares a small album
// and a home folder that knows the server's key; publishTo builds the arguments, and run starts
// the program and returns an Outcome. A test may rewrite files in either folder before it calls
// run. The fixture is made anew for each test, so only runs within one test see what an earlier
// run sent.
struct Outcome {
  // Stays -1 when the program did not start or did not finish in time, and run sets -2 after a
  // crash, so neither can pass for a status the program chose.
  int exitCode = -1;
  QString err;
};

class PublishCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is then not run, so a machine without the
    // program or sshd skips these tests instead of failing them.
    if (!QFileInfo(QStringLiteral(FERN_BINARY)).isExecutable()) GTEST_SKIP() << FERN_BINARY;
    if (!SshServer::available()) GTEST_SKIP() << "sshd is not installed";
    ASSERT_TRUE(m_server.running());
    m_home.write(u".ssh/known_hosts"_qs, m_server.knownHostsLine());
    SettingsText text;
    text.filePath = u"html"_qs;
    m_app.write(u"html/旅.frn"_qs, text.bytes());
    // The blank in the name is written %20 in the page's link, so the picture is found only if the
    // link is decoded.
    m_app.write(u"images/a b.jpg"_qs, "picture");
    m_app.write(u"html/1.html"_qs, "<img src=\"../images/a%20b.jpg\">");
  }

  Outcome run(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess p;
    p.setWorkingDirectory(m_app.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_DATA_HOME both point into the temporary home, which keeps the known_hosts file
    // and saved data of the account running the tests out of the result.
    env.insert(u"HOME"_qs, m_home.path());
    env.insert(u"XDG_DATA_HOME"_qs, m_home.file(u"data"_qs));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FERN_BINARY), arguments);
    Outcome o;
    if (!p.waitForStarted(30000)) return o;
    p.write(input);
    // Ends the child's standard input, so a question read from there meets the end of input
    // instead of waiting until the time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return o;
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
  }

  QStringList publishTo(const QString& address) {
    return {u"--publish"_qs, u"html/旅.frn"_qs, u"--to"_qs, address, u"--identity"_qs,
            m_server.userKey()};
  }

  SshServer m_server;
  TempFolder m_app;
  TempFolder m_home;
};

TEST_F(PublishCommand, PublishesAndSaysWhatHappened) {
  const QString to = m_server.address(m_server.remote() + u"/site"_qs);
  const Outcome dry = run(publishTo(to) << u"--dry-run"_qs);
  EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
  EXPECT_TRUE(dry.err.contains(u"送信予定: images/a b.jpg"_qs)) << dry.err.toStdString();
  // The dry run must not even create the folder; the real run below makes it.
  EXPECT_FALSE(QFileInfo::exists(m_server.remote() + u"/site"_qs));

  const Outcome sent = run(publishTo(to));
  EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
  // The picture and the page make 2; the project file is neither counted nor sent.
  EXPECT_TRUE(sent.err.contains(u"公開しています 2/2"_qs)) << sent.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(m_server.remote() + u"/site/images/a b.jpg"_qs));
  EXPECT_FALSE(QFileInfo::exists(m_server.remote() + u"/site/html/旅.frn"_qs));

  const Outcome again = run(publishTo(to));
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_TRUE(again.err.contains(u"送信 0 個、変更なし 2 個"_qs)) << again.err.toStdString();
}

TEST_F(PublishCommand, ExitStatusTellsWhatWentWrong) {
  const QString to = m_server.address(m_server.remote());
  struct Case {
    QStringList arguments;
    int exitCode;
    QString says;
  } cases[] = {
      {{u"--publish"_qs, u"html/旅.frn"_qs}, 2, u"公開先がありません"_qs},
      {{u"--publish"_qs, u"html/旅.frn"_qs, u"--to"_qs, u"http://x@h/"_qs}, 2, u"sftp://"_qs},
      {{u"--publish"_qs, u"missing.frn"_qs, u"--to"_qs, to}, 2, u"missing.frn"_qs},
      {{u"--publish"_qs, u"html/旅.frn"_qs, u"--to"_qs, to, u"--identity"_qs, m_server.otherKey()},
       1, u"認証に失敗しました"_qs},
      {{u"--publish"_qs, u"html/旅.frn"_qs, u"--dry-run"_qs, u"--dry-run"_qs}, 2, {}},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString() << "\n"
                                      << o.err.toStdString();
    // The last row gives no text to look for, so only its exit status is judged.
    EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
  }
}

// As the window does: the header's pages go, the Return URL outside the album is named once and
// stops nothing, the earlier header's page stays behind (a script answers No to setting aside).
TEST_F(PublishCommand, PublishesTheHeadersPagesAndNamesWhatLiesOutside) {
  SettingsText text;
  text.filePath = u"html"_qs;
  text.header = u"旅"_qs;
  m_app.write(u"html/旅.frn"_qs, text.bytes());
  m_app.write(u"html/旅-list.html"_qs, "<a href=\"1.html\">1</a><a href=\"../index.html\">t</a>");
  m_app.write(u"html/1.html"_qs,
              "<img src=\"../images/a%20b.jpg\"><a href=\"../index.html\">t</a>");
  // The name begins with the header 旅, so a match on the prefix alone would send this page. Its
  // picture does not exist, yet the status stays 0 because the page is left out.
  m_app.write(u"html/旅旅-list.html"_qs, "<img src=\"../images/gone.jpg\">");
  const Outcome o = run(publishTo(m_server.address(m_server.remote())));
  EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_EQ(o.err.count(u"../index.html"_qs), 1) << o.err.toStdString();
  EXPECT_TRUE(
      o.err.contains(u"アルバムの外へのリンク: ../index.html（2 ページ、サーバーにもありません"_qs))
      << o.err.toStdString();
  EXPECT_TRUE(o.err.contains(u"旅旅-list.html"_qs));
  EXPECT_TRUE(o.err.contains(u"送らないページ 1 個は出力フォルダに残しています"_qs));
  EXPECT_TRUE(QFileInfo::exists(m_server.remote() + u"/html/旅-list.html"_qs));
  EXPECT_FALSE(QFileInfo::exists(m_server.remote() + u"/html/旅旅-list.html"_qs));
  EXPECT_TRUE(QFileInfo::exists(m_app.file(u"html/旅旅-list.html"_qs)));
}

TEST_F(PublishCommand, UnknownHostKeyIsNotTrustedFromAScript) {
  // Replaces the line SetUp wrote, which makes the host unknown. With no input given to run, the
  // question about the key ends as a refusal.
  m_home.write(u".ssh/known_hosts"_qs, "");
  const Outcome o = run(publishTo(m_server.address(m_server.remote())));
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_TRUE(o.err.contains(u"SHA256:"_qs)) << o.err.toStdString();
  EXPECT_TRUE(o.err.contains(u"承認されなかった"_qs)) << o.err.toStdString();
}

}  // namespace
