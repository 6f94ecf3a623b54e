// The publish dialog's password in a real Secret Service (GNOME's keyring on a bus of the test's
// own): kept there once the host accepted it, offered again when the dialog opens, never kept
// when the host refused it, never written to a file of ours, and used by `--publish` when the
// command line gives none.
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "dialogs/publish_dialog.h"
#include "find_control.h"
#include "offscreen_test_main.h"
#include "support/fake_prompt.h"
#include "publish/password_keyring.h"
#include "support/secret_service.h"
#include "support/settings_text.h"
#include "support/ssh_server.h"

class PublishKeyringTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void passwordKeptInTheKeyringOnly();
  void commandLineUsesTheKeptPassword();

 private:
  SecretService m_service;
};

namespace {

const QString kPassphrase = QStringLiteral("鍵の言葉 😀 #1");

// An album whose project names its output folder, as `--publish` reads it: html/album.frn.
struct Album {
  QTemporaryDir dir;
  Album() {
    write(QStringLiteral("html/album.frn"), [] {
      SettingsText text;
      text.filePath = QStringLiteral("html");
      return text.bytes();
    }());
    write(QStringLiteral("images/a.jpg"), "picture");
    write(QStringLiteral("html/1.html"), "<img src=\"../images/a.jpg\">");
  }
  void write(const QString& relative, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
    QFile file(dir.filePath(relative));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
  }
  QString project() const { return dir.filePath(QStringLiteral("html/album.frn")); }
  QString output() const { return dir.filePath(QStringLiteral("html")); }
};

// Fills in the dialog for server, with key as the key file.
void fillIn(PublishDialog& dialog, const SshServer& server, const QString& key) {
  control<QLineEdit>(dialog, "txtHost")->setText(QStringLiteral("127.0.0.1"));
  control<QSpinBox>(dialog, "txtPort")->setValue(server.port());
  control<QLineEdit>(dialog, "txtUser")->setText(server.user());
  control<QLineEdit>(dialog, "txtFolder")->setText(server.remote());
  control<QLineEdit>(dialog, "txtKeyFile")->setText(key);
}

// Runs 「接続テスト」 with the password typed and returns the report.
QString testWith(PublishDialog& dialog, const QString& password) {
  control<QLineEdit>(dialog, "txtPassword")->setText(password);
  control<QPushButton>(dialog, "cmdTest")->click();
  if (!QTest::qWaitFor([&] { return !dialog.running(); }, 30000))
    return QStringLiteral("still running");
  return dialog.lastReport().join(u'\n');
}

// Whether any file below folder holds the bytes.
bool anyFileHolds(const QString& folder, const QByteArray& bytes) {
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes)) return true;
  }
  return false;
}

}  // namespace

void PublishKeyringTest::initTestCase() {
  if (!SecretService::available()) QSKIP("no dbus-daemon or gnome-keyring (scripts/install-deps.sh)");
  QVERIFY2(m_service.start(), m_service.log().constData());
  qputenv("DBUS_SESSION_BUS_ADDRESS", m_service.address().toUtf8());
}

void PublishKeyringTest::passwordKeptInTheKeyringOnly() {
  if (!SshServer::available()) QSKIP("sshd is not installed");
  SshServer server;
  QVERIFY(server.running());
  const QString key = server.passphraseKey(kPassphrase);
  QTemporaryDir album, home;
  const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
  {
    QFile known(knownHosts);
    QVERIFY(known.open(QIODevice::WriteOnly));
    known.write(server.knownHostsLine());
  }
  const QString project = album.filePath(QStringLiteral("album.frn"));
  FakePrompt prompt;
  {
    PublishDialog dialog(nullptr, album.path(), project, prompt, {knownHosts, {}});
    fillIn(dialog, server, key);
    const QString refused = testWith(dialog, QStringLiteral("wrong"));
    QVERIFY2(refused.contains(QStringLiteral("認証に失敗しました")), qPrintable(refused));
    QTest::qWait(200);
    QVERIFY(!dialog.keyringAvailable().has_value());  // a refused password is not kept

    const QString accepted = testWith(dialog, kPassphrase);
    QVERIFY2(accepted.contains(QStringLiteral("接続できました")), qPrintable(accepted));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.keyringAvailable().has_value(), 30000);
    QVERIFY2(*dialog.keyringAvailable(), qPrintable(control<QLabel>(dialog, "lblKeyring")->text()));
    QVERIFY(control<QLabel>(dialog, "lblKeyring")->text().contains(QStringLiteral("保存しました")));
  }

  // Opened again, the dialog offers the kept password and it opens the key.
  PublishDialog reopened(nullptr, album.path(), project, prompt, {knownHosts, {}});
  QTRY_VERIFY_WITH_TIMEOUT(reopened.keyringAvailable().has_value(), 30000);
  auto* password = control<QLineEdit>(reopened, "txtPassword");
  QCOMPARE(password->text(), kPassphrase);
  const QString again = testWith(reopened, password->text());
  QVERIFY2(again.contains(QStringLiteral("接続できました")), qPrintable(again));

  // Nothing the program wrote holds it: not the saved destination, not the album, not the keys.
  const QByteArray secret = kPassphrase.toUtf8();
  for (const QString& folder : {qEnvironmentVariable("XDG_DATA_HOME"), album.path(), home.path()})
    QVERIFY2(!anyFileHolds(folder, secret), qPrintable(folder));
}

// What the command line does with the keyring: uses the password kept for the destination the
// window saved (the key's passphrase here); with none kept, or no keyring at all, a refused login
// says that no password was there and how to give one.
void PublishKeyringTest::commandLineUsesTheKeptPassword() {
  if (!SshServer::available()) QSKIP("sshd is not installed");
  if (!QFileInfo(QStringLiteral(FERN_BINARY)).isExecutable()) QSKIP(FERN_BINARY);
  SshServer server;
  QVERIFY(server.running());
  const QString phrase = QStringLiteral("コマンドでも 😀");
  const QString key = server.passphraseKey(phrase);
  Album album;
  QTemporaryDir home;
  QDir().mkpath(home.filePath(QStringLiteral(".ssh")));
  const QString knownHosts = home.filePath(QStringLiteral(".ssh/known_hosts"));
  {
    QFile known(knownHosts);
    QVERIFY(known.open(QIODevice::WriteOnly));
    known.write(server.knownHostsLine());
  }
  FakePrompt prompt;
  {
    PublishDialog dialog(nullptr, album.output(), album.project(), prompt, {knownHosts, {}});
    fillIn(dialog, server, key);
    QVERIFY(testWith(dialog, phrase).contains(QStringLiteral("接続できました")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.keyringAvailable().has_value(), 30000);
    QVERIFY(*dialog.keyringAvailable());
  }

  const auto publish = [&](const QString& bus) {
    QProcess p;
    p.setWorkingDirectory(album.dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FERN_BINARY),
            {QStringLiteral("--publish"), QStringLiteral("html/album.frn")});
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return std::pair{-1, QString()};
    return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
  };
  const auto [used, usedSaid] = publish(m_service.address());
  QVERIFY2(used == 0, qPrintable(usedSaid));
  QVERIFY2(usedSaid.contains(QStringLiteral("キーリングに保存されたパスワードを使います")),
           qPrintable(usedSaid));
  QVERIFY(QFile::exists(server.remote() + QStringLiteral("/images/a.jpg")));

  // Nothing kept any more, then no keyring on the bus at all.
  const auto destination =
      album::Destination::parse(album::savedDestination(album.project()).address, nullptr);
  QVERIFY(destination.has_value());
  bool forgotten = false;
  album::forgetPassword(*destination, this, [&](const album::KeyringAnswer&) { forgotten = true; });
  QTRY_VERIFY_WITH_TIMEOUT(forgotten, 30000);
  const QString noBus = QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus"));
  for (const QString& bus : {m_service.address(), noBus}) {
    const auto [exitCode, said] = publish(bus);
    QVERIFY2(exitCode == 1, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("認証に失敗しました")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("パスワードがありません")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("--password-stdin")), qPrintable(said));
  }
}

FERN_OFFSCREEN_TEST_MAIN(PublishKeyringTest)
#include "publish_keyring_test.moc"
