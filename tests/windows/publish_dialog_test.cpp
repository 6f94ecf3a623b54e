// The publish dialog driven through its controls against a real OpenSSH server on the loopback
// address: the host key questions coming from the worker thread, 「公開」 off the window's
// thread, 「キャンセル」, the warning before plain FTP, and a machine without a keyring.
#include "dialogs/publish_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "find_control.h"
#include "offscreen_test_main.h"
#include "publish/publish_record.h"
#include "support/fake_prompt.h"
#include "support/ssh_server.h"

class PublishDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void hostKey_data();
  void hostKey();
  void publishThenReopen();
  void cancelStopsTheRun();
  void plainFtpOnlyAfterTheWarning();
  void newAlbumGoesWithItsReturnUrl();
};

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void fill(PublishDialog& dialog, const SshServer& server, const QString& folder) {
  control<QComboBox>(dialog, "cmbProtocol")->setCurrentIndex(0);
  control<QLineEdit>(dialog, "txtHost")->setText(QStringLiteral("127.0.0.1"));
  control<QSpinBox>(dialog, "txtPort")->setValue(server.port());
  control<QLineEdit>(dialog, "txtUser")->setText(server.user());
  control<QLineEdit>(dialog, "txtFolder")->setText(folder);
  control<QLineEdit>(dialog, "txtKeyFile")->setText(server.userKey());
}

QString report(const PublishDialog& dialog) { return dialog.lastReport().join(u'\n'); }

// A small album: a page and the picture it shows, named in scripts and with blanks.
QString makeAlbum(const QTemporaryDir& album) {
  writeFile(album.filePath(QStringLiteral("images/旅 😀#%.jpg")), "picture");
  writeFile(album.filePath(QStringLiteral("html/1.html")),
            "<img src=\"../images/%E6%97%85%20%F0%9F%98%80%23%25.jpg\">");
  return album.filePath(QStringLiteral("html"));
}

// A running server whose host key is known, and the folders of one test.
struct KnownServer {
  SshServer server;
  QTemporaryDir album, home;
  QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
  KnownServer() { writeFile(knownHosts, server.knownHostsLine()); }
};

}  // namespace

void PublishDialogTest::initTestCase() {
  // Never the keyring of whoever runs the tests: this process has no Secret Service at all.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/fernlightpage-test-bus");
}

void PublishDialogTest::hostKey_data() {
  QTest::addColumn<bool>("knownBefore");
  QTest::addColumn<bool>("changed");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QString>("reported");
  QTest::newRow("unknown, accepted") << false << false << true << QStringLiteral("接続できました");
  QTest::newRow("unknown, refused") << false << false << false << QStringLiteral("承認されなかった");
  QTest::newRow("changed") << true << true << true << QStringLiteral("警告");
}

void PublishDialogTest::hostKey() {
  QFETCH(bool, knownBefore);
  QFETCH(bool, changed);
  QFETCH(bool, answer);
  QFETCH(QString, reported);
  if (!SshServer::available()) QSKIP("sshd is not installed");
  SshServer server;
  QVERIFY(server.running());
  QTemporaryDir album, home;
  const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
  if (knownBefore) {
    QByteArray line = server.knownHostsLine();
    if (changed) {  // another key under the server's name
      QFile other(server.otherKey() + QStringLiteral(".pub"));
      QVERIFY(other.open(QIODevice::ReadOnly));
      line = line.left(line.indexOf(' ') + 1) + other.readAll().trimmed() + '\n';
    }
    writeFile(knownHosts, line);
  }
  FakePrompt prompt{answer};
  PublishDialog dialog(nullptr, album.path(), album.filePath(QStringLiteral("frn.ini")), prompt,
                       {knownHosts, home.filePath(QStringLiteral("certificates.json"))});
  fill(dialog, server, server.remote());
  control<QPushButton>(dialog, "cmdTest")->click();
  QVERIFY(dialog.running());
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 30000);
  QVERIFY2(report(dialog).contains(reported), qPrintable(report(dialog)));
  QVERIFY(control<QLabel>(dialog, "lblStatus")->text().contains(reported));
  if (changed) {
    QVERIFY(prompt.questions.isEmpty());  // refused outright, never asked
  } else {
    QCOMPARE(prompt.questions.size(), 1);
    QVERIFY2(prompt.questions[0].contains(QStringLiteral("SHA256:")), qPrintable(prompt.questions[0]));
    QCOMPARE(QFile::exists(knownHosts), answer);
  }
}

void PublishDialogTest::publishThenReopen() {
  if (!SshServer::available()) QSKIP("sshd is not installed");
  KnownServer known;
  const auto& [server, album, home, knownHosts] = known;
  QVERIFY(server.running());
  const QString output = makeAlbum(album);
  const QString project = album.filePath(QStringLiteral("旅.frn"));

  FakePrompt prompt;
  PublishDialog dialog(nullptr, output, project, prompt, {knownHosts, {}});
  dialog.show();
  fill(dialog, server, server.remote() + QStringLiteral("/site 旅"));
  control<QPushButton>(dialog, "cmdPublish")->click();
  QVERIFY(!control<QPushButton>(dialog, "cmdPublish")->isEnabled());  // while it runs
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 30000);
  QVERIFY(control<QPushButton>(dialog, "cmdPublish")->isEnabled());
  const QString site = server.remote() + QStringLiteral("/site 旅");
  QVERIFY2(QFile::exists(site + QStringLiteral("/images/旅 😀#%.jpg")), qPrintable(report(dialog)));
  QVERIFY(QFile::exists(site + QStringLiteral("/html/1.html")));
  QVERIFY2(report(dialog).contains(QStringLiteral("送信 2 個")), qPrintable(report(dialog)));
  QVERIFY(prompt.questions.isEmpty());

  // The destination is kept for this project, where `--publish` finds it too; the password
  // never is, and without a keyring the dialog says why it will be asked for each time.
  PublishDialog reopened(nullptr, output, project, prompt);
  QCOMPARE(control<QSpinBox>(reopened, "txtPort")->value(), server.port());
  QCOMPARE(control<QLineEdit>(reopened, "txtFolder")->text(), site);
  QCOMPARE(control<QLineEdit>(reopened, "txtKeyFile")->text(), server.userKey());
  QTRY_VERIFY_WITH_TIMEOUT(reopened.keyringAvailable().has_value(), 30000);
  QCOMPARE(*reopened.keyringAvailable(), false);
  QVERIFY(control<QLabel>(reopened, "lblKeyring")->text().contains(QStringLiteral("公開のたびに入力")));
  QVERIFY(control<QLineEdit>(reopened, "txtPassword")->text().isEmpty());
}

void PublishDialogTest::cancelStopsTheRun() {
  if (!SshServer::available()) QSKIP("sshd is not installed");
  KnownServer known;
  const auto& [server, album, home, knownHosts] = known;
  QVERIFY(server.running());
  FakePrompt prompt;
  PublishDialog dialog(nullptr, makeAlbum(album), album.filePath(QStringLiteral("frn.ini")),
                       prompt, {knownHosts, {}});
  dialog.show();
  fill(dialog, server, server.remote());
  QSignalSpy finished(&dialog, &PublishDialog::runFinished);
  control<QPushButton>(dialog, "cmdPublish")->click();
  auto* cancel = control<QPushButton>(dialog, "cmdCancel");
  cancel->click();
  dialog.close();  // neither the button nor the close box closes it while the run stops
  QVERIFY(dialog.isVisible());
  QVERIFY(finished.wait(30000));
  QVERIFY2(report(dialog).contains(QStringLiteral("キャンセルしました")), qPrintable(report(dialog)));
  QVERIFY(!QFile::exists(server.remote() + QStringLiteral("/html/1.html")));
  cancel->click();  // now it closes
  QVERIFY(!dialog.isVisible());
}

void PublishDialogTest::plainFtpOnlyAfterTheWarning() {
  QTemporaryDir album;
  const QString project = album.filePath(QStringLiteral("frn.ini"));
  FakePrompt prompt{false, true};
  PublishDialog dialog(nullptr, album.path(), project, prompt);
  control<QComboBox>(dialog, "cmbProtocol")->setCurrentIndex(2);
  control<QLineEdit>(dialog, "txtHost")->setText(QStringLiteral("127.0.0.1"));
  control<QSpinBox>(dialog, "txtPort")->setValue(SshServer::freePort());  // nobody listens
  control<QLineEdit>(dialog, "txtUser")->setText(QStringLiteral("me"));
  control<QPushButton>(dialog, "cmdPublish")->click();
  QCOMPARE(prompt.questions.size(), 1);
  QVERIFY(prompt.questions[0].contains(QStringLiteral("暗号化")));
  QVERIFY(!dialog.running());
  QVERIFY(album::savedDestination(project).address.isEmpty());  // nothing was kept either

  control<QPushButton>(dialog, "cmdTest")->click();  // Yes this time: it goes
  QCOMPARE(prompt.questions.size(), 2);
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 30000);
  QVERIFY(album::savedDestination(project).address.startsWith(QStringLiteral("ftp://me@")));
  QVERIFY(!report(dialog).contains(QStringLiteral("接続できました")));
}

// A first publish: every page links the Return URL outside the album and an earlier header's
// list page stands beside them. The album goes, the link is named once, and the old page is set
// aside when the question from the worker is answered Yes.
void PublishDialogTest::newAlbumGoesWithItsReturnUrl() {
  if (!SshServer::available()) QSKIP("sshd is not installed");
  KnownServer known;
  const auto& [server, album, home, knownHosts] = known;
  QVERIFY(server.running());
  const QString output = makeAlbum(album);
  writeFile(output + QStringLiteral("/1.html"),
            "<img src=\"../images/%E6%97%85%20%F0%9F%98%80%23%25.jpg\"><a href=\"../index.html\">");
  writeFile(output + QStringLiteral("/旅-list.html"), "<a href=\"1.html\"><a href=\"../index.html\">");
  writeFile(output + QStringLiteral("/旅旅-list.html"), "<img src=\"../images/gone.jpg\">");
  FakePrompt prompt{true};
  PublishDialog dialog(nullptr, output, album.filePath(QStringLiteral("旅.frn")), prompt,
                       {knownHosts, {}});
  dialog.setAlbumHeader(QStringLiteral("旅"));
  fill(dialog, server, server.remote());
  control<QPushButton>(dialog, "cmdPublish")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 30000);
  const QString lines = report(dialog);
  QVERIFY2(lines.contains(QStringLiteral("送信 3 個")), qPrintable(lines));
  QCOMPARE(lines.count(QStringLiteral("アルバムの外へのリンク: ../index.html（2 ページ")), 1);
  QCOMPARE(prompt.questions.size(), 1);
  QVERIFY2(prompt.questions[0].contains(QStringLiteral("旅旅-list.html")), qPrintable(prompt.questions[0]));
  QVERIFY(QFile::exists(album.filePath(QStringLiteral("html-no_use/旅旅-list.html"))));
  QVERIFY(!QFile::exists(server.remote() + QStringLiteral("/html/旅旅-list.html")));
}

FERN_OFFSCREEN_TEST_MAIN(PublishDialogTest)
#include "publish_dialog_test.moc"
