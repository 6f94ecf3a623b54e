// The publish dialog's password in a real Secret Service (GNOME's keyring on a bus of the test's
// own): kept there once the host accepted it, offered again when the dialog opens, never kept
// when the host refused it, and never written to a file of ours.
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "dialogs/publish_dialog.h"
#include "find_control.h"
#include "offscreen_test_main.h"
#include "support/fake_prompt.h"
#include "support/secret_service.h"
#include "support/ssh_server.h"

class PublishKeyringTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void passwordKeptInTheKeyringOnly();

 private:
  SecretService m_service;
};

namespace {

const QString kPassphrase = QStringLiteral("鍵の言葉 😀 #1");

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
    control<QLineEdit>(dialog, "txtHost")->setText(QStringLiteral("127.0.0.1"));
    control<QSpinBox>(dialog, "txtPort")->setValue(server.port());
    control<QLineEdit>(dialog, "txtUser")->setText(server.user());
    control<QLineEdit>(dialog, "txtFolder")->setText(server.remote());
    control<QLineEdit>(dialog, "txtKeyFile")->setText(key);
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

FERN_OFFSCREEN_TEST_MAIN(PublishKeyringTest)
#include "publish_keyring_test.moc"
