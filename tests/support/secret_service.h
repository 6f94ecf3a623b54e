// A Secret Service of its own for the keyring tests: a session bus (dbus-daemon) and GNOME's
// keyring daemon on it, from a temporary folder, its login keyring created and unlocked,
// stopped with the object. Nothing of the user's session is touched: the tests point
// DBUS_SESSION_BUS_ADDRESS at address(). Header-only.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

class SecretService {
 public:
  static bool available() {
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty();
  }

  // Starts both daemons and waits until the keyring owns its name on the bus.
  bool start() {
    const QString socket = m_dir.filePath(QStringLiteral("bus"));
    m_address = QStringLiteral("unix:path=") + socket;
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--nopidfile"), QStringLiteral("--address=") + m_address});
    if (!waitFor([&] { return QFile::exists(socket); })) return false;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_keyring.setProcessEnvironment(env);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                     QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(5000)) return false;
    // The login keyring's password (an empty one would leave it uncreated).
    m_keyring.write("fernlightpage-test");
    m_keyring.waitForBytesWritten(5000);  // no event loop runs here to write it
    m_keyring.closeWriteChannel();
    return waitFor([&] {
      QProcess ask;
      ask.setProcessEnvironment(env);
      ask.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                 QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                 QStringLiteral("string:org.freedesktop.secrets")});
      ask.waitForFinished(5000);
      return ask.readAllStandardOutput().contains("boolean true");
    });
  }

  ~SecretService() {
    for (QProcess* p : {&m_keyring, &m_bus}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->kill();
      p->waitForFinished(5000);
    }
  }

  QString address() const { return m_address; }
  // What the daemons said, for a failure's message.
  QByteArray log() { return m_bus.readAllStandardError() + m_keyring.readAllStandardError(); }

 private:
  template <typename F>
  static bool waitFor(F ready) {
    for (int i = 0; i < 100; ++i) {
      if (ready()) return true;
      QThread::msleep(50);
    }
    return false;
  }

  QTemporaryDir m_dir;
  QProcess m_bus;
  QProcess m_keyring;
  QString m_address;
};
