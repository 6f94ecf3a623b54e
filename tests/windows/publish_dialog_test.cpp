// The publish dialog driven through its controls against a real OpenSSH server on the loopback
// address: the host key questions coming from the worker thread, 「公開」 off the window's
// thread, 「キャンセル」, the warning before plain FTP, a machine without a keyring, a server
// that is down, and a layout that holds at any length of its texts.
#include "dialogs/publish_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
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
  void publicAddressKeptAsTyped();
  void serverDownCannotConnect_data();
  void serverDownCannotConnect();
  void layoutHoldsAtAnyLength_data();
  void layoutHoldsAtAnyLength();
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

// A dialog that fits a screen of 1000 pixels at twice the size, with room for its title bar.
constexpr int kMostHeight = 480;

// What is wrong with the dialog's layout as it stands: controls that overlap each other or
// stand outside the dialog, wrapped texts cut off, a dialog taller than kMostHeight. Empty when
// nothing is.
QString layoutFaults(const QDialog& dialog) {
  QStringList faults;
  const auto nameOf = [](const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    const auto* label = qobject_cast<const QLabel*>(w);
    return label ? label->text() : QString::fromLatin1(w->metaObject()->className());
  };
  QList<QWidget*> shown;
  for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isVisibleTo(&dialog)) shown << w;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const QWidget* w = shown[i];
    if (!dialog.rect().contains(w->geometry())) faults << nameOf(w) + QStringLiteral(" outside");
    for (qsizetype j = i + 1; j < shown.size(); ++j)
      if (w->geometry().intersects(shown[j]->geometry()))
        faults << nameOf(w) + QStringLiteral(" overlaps ") + nameOf(shown[j]);
    const auto* label = qobject_cast<const QLabel*>(w);
    if (label && label->wordWrap() && label->height() < label->heightForWidth(label->width()))
      faults << nameOf(w) + QStringLiteral(" cut off");
  }
  if (dialog.height() > kMostHeight)
    faults << QStringLiteral("%1 pixels high").arg(dialog.height());
  return faults.join(QStringLiteral("; "));
}

// An album of pages that each link to a page that is not there: a publish that is refused with
// a line for every one of them.
QString makeBrokenAlbum(const QTemporaryDir& album, int pages) {
  for (int i = 1; i <= pages; ++i)
    writeFile(album.filePath(QStringLiteral("html/%1.html").arg(i)),
              QStringLiteral("<a href=\"missing-page-with-a-long-name-%1.html\">x</a>").arg(i).toUtf8());
  return album.filePath(QStringLiteral("html"));
}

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

// 「公開アドレス」 is kept with the destination as soon as it is typed, published or not, since
// the next 「実行」 writes the share previews with it; what is no web address is refused and kept
// nowhere.
void PublishDialogTest::publicAddressKeptAsTyped() {
  QTemporaryDir album;
  const QString project = album.filePath(QStringLiteral("旅.frn"));
  FakePrompt prompt;
  {
    PublishDialog dialog(nullptr, album.path(), project, prompt);
    auto* field = control<QLineEdit>(dialog, "txtPublicAddress");
    field->setText(QStringLiteral("example.jp/album"));
    emit field->editingFinished();
    QCOMPARE(prompt.messages.size(), 1);
    QVERIFY(album::savedDestination(project).publicAddress.isEmpty());
    field->setText(QStringLiteral(" https://example.jp/旅 "));
    emit field->editingFinished();
    QCOMPARE(prompt.messages.size(), 1);
  }
  QCOMPARE(album::savedDestination(project).publicAddress, QStringLiteral("https://example.jp/旅"));
  QCOMPARE(PublishDialog::publicAddressOf(project), QStringLiteral("https://example.jp/%E6%97%85/"));
  PublishDialog reopened(nullptr, album.path(), project, prompt);
  QCOMPARE(control<QLineEdit>(reopened, "txtPublicAddress")->text(),
           QStringLiteral("https://example.jp/旅"));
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

// A server that is down (nobody listens at the port) was never reached: the dialog says it
// cannot connect, in Japanese, and does not claim a connection was lost.
void PublishDialogTest::serverDownCannotConnect_data() {
  QTest::addColumn<int>("protocol");
  QTest::newRow("SFTP") << 0;
  QTest::newRow("FTPS") << 1;
}

void PublishDialogTest::serverDownCannotConnect() {
  QFETCH(int, protocol);
  QTemporaryDir album;
  FakePrompt prompt;
  PublishDialog dialog(nullptr, album.path(), album.filePath(QStringLiteral("frn.ini")), prompt,
                       {album.filePath(QStringLiteral("known_hosts")),
                        album.filePath(QStringLiteral("certificates.json"))});
  control<QComboBox>(dialog, "cmbProtocol")->setCurrentIndex(protocol);
  control<QLineEdit>(dialog, "txtHost")->setText(QStringLiteral("127.0.0.1"));
  control<QSpinBox>(dialog, "txtPort")->setValue(SshServer::freePort());
  control<QLineEdit>(dialog, "txtUser")->setText(QStringLiteral("me"));
  control<QPushButton>(dialog, "cmdTest")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 30000);
  const QString said = control<QLabel>(dialog, "lblStatus")->text();
  QVERIFY2(said.startsWith(QStringLiteral("サーバーに接続できません")), qPrintable(said));
  QVERIFY2(!said.contains(QStringLiteral("切れ")), qPrintable(said));
  // The library's English comes only after the Japanese, in brackets.
  const QString japanese = said.section(QStringLiteral(" ("), 0, 0);
  QVERIFY2(!japanese.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))), qPrintable(said));
  QVERIFY(prompt.questions.isEmpty());
}

void PublishDialogTest::layoutHoldsAtAnyLength_data() {
  QTest::addColumn<bool>("keyringRefused");
  QTest::addColumn<bool>("serverDown");
  QTest::addColumn<int>("brokenPages");
  QTest::newRow("as it opens") << false << false << 0;
  QTest::newRow("no keyring, server down") << true << true << 0;
  QTest::newRow("a line for each of 400 pages") << true << false << 400;
}

// Whatever the texts hold, nothing overlaps, the outcome and the keyring note are whole, and the
// dialog stays the height of a screen at twice the size: a long report scrolls in its list.
void PublishDialogTest::layoutHoldsAtAnyLength() {
  QFETCH(bool, keyringRefused);
  QFETCH(bool, serverDown);
  QFETCH(int, brokenPages);
  std::optional<KnownServer> known;
  if (brokenPages) {
    if (!SshServer::available()) QSKIP("sshd is not installed");
    known.emplace();
    QVERIFY(known->server.running());
  }
  QTemporaryDir album;
  const QString project = album.filePath(QStringLiteral("frn.ini"));
  const int port = known ? known->server.port() : SshServer::freePort();
  if (keyringRefused)  // a destination kept before: the dialog asks the keyring, which is not there
    QVERIFY(album::saveDestination(
                project, {QStringLiteral("sftp://me@127.0.0.1:%1/srv").arg(port), {}, {}})
                .ok);
  FakePrompt prompt;
  PublishDialog dialog(nullptr, makeBrokenAlbum(album, brokenPages), project, prompt,
                       {known ? known->knownHosts : album.filePath(QStringLiteral("known_hosts")),
                        album.filePath(QStringLiteral("certificates.json"))});
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTRY_COMPARE(layoutFaults(dialog), QString());
  if (keyringRefused) {
    QTRY_VERIFY_WITH_TIMEOUT(dialog.keyringAvailable().has_value(), 30000);
    QVERIFY(control<QLabel>(dialog, "lblKeyring")->text().size() > 40);
  }
  if (known) fill(dialog, known->server, known->server.remote());
  if (serverDown || known) {
    control<QPushButton>(dialog, known ? "cmdPublish" : "cmdTest")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 60000);
    QVERIFY(control<QLabel>(dialog, "lblStatus")->text().size() > 20);
  }
  QTRY_COMPARE(layoutFaults(dialog), QString());
  if (brokenPages) {
    auto* messages = control<QPlainTextEdit>(dialog, "txtMessages");
    QVERIFY2(dialog.lastReport().size() > brokenPages, qPrintable(report(dialog)));
    QCOMPARE(messages->document()->blockCount(), dialog.lastReport().size());
    QVERIFY(messages->verticalScrollBar()->maximum() > 0);  // it scrolls, the dialog stays
  }
}

FERN_OFFSCREEN_TEST_MAIN(PublishDialogTest)
#include "publish_dialog_test.moc"
