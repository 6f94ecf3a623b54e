// A real OpenSSH server for the publish tests, started on a free loopback port from its own
// temporary folder (config, host key, authorized key, the remote folder) and stopped with the
// fixture. Header-only so that the album tests and the benchmark can both use it.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

class SshServer {
 public:
  // readOnly: the SFTP server refuses every write, as a folder without write permission does
  // (the tests run as root, whom permission bits do not stop). extraConfig: further lines of
  // the server's configuration ("MaxStartups 1").
  explicit SshServer(bool readOnly = false, QString extraConfig = {})
      : m_readOnly(readOnly), m_extraConfig(std::move(extraConfig)) {
    m_dir.setAutoRemove(true);
    QDir().mkpath(path(QStringLiteral("remote")));
    keygen(QStringLiteral("hostkey"));
    keygen(QStringLiteral("userkey"));
    keygen(QStringLiteral("otherkey"));
    QFile::copy(path(QStringLiteral("userkey.pub")), path(QStringLiteral("authorized_keys")));
    start();
  }
  ~SshServer() {
    thaw();
    stop();
  }

  static bool available() { return QFile::exists(QStringLiteral("/usr/sbin/sshd")); }
  bool running() const { return m_process.state() == QProcess::Running && m_port > 0; }
  int port() const { return m_port; }
  QString path(const QString& relative) const { return m_dir.filePath(relative); }
  QString remote() const { return path(QStringLiteral("remote")); }
  QString userKey() const { return path(QStringLiteral("userkey")); }
  QString otherKey() const { return path(QStringLiteral("otherkey")); }
  // A key the server accepts that opens only with passphrase (made on the first call).
  QString passphraseKey(const QString& passphrase) {
    const QString key = path(QStringLiteral("phrasekey"));
    if (!QFile::exists(key)) {
      keygen(QStringLiteral("phrasekey"), passphrase);
      QFile pub(key + QStringLiteral(".pub")), authorized(path(QStringLiteral("authorized_keys")));
      if (pub.open(QIODevice::ReadOnly) && authorized.open(QIODevice::Append))
        authorized.write(pub.readAll());
    }
    return key;
  }
  QString user() const { return qEnvironmentVariable("USER", QStringLiteral("root")); }
  // The known_hosts line that trusts this server's key.
  QByteArray knownHostsLine() const {
    QFile pub(path(QStringLiteral("hostkey.pub")));
    pub.open(QIODevice::ReadOnly);
    const QList<QByteArray> parts = pub.readAll().trimmed().split(' ');
    return "[127.0.0.1]:" + QByteArray::number(m_port) + ' ' + parts.value(0) + ' ' +
           parts.value(1) + '\n';
  }
  QString address(const QString& folder) const {
    return QStringLiteral("sftp://%1@127.0.0.1:%2%3").arg(user()).arg(m_port).arg(folder);
  }

  // SIGKILL to the server and the processes it forked for its connections: as a host that dies,
  // not one that says goodbye.
  void stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    signalTree(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
  }

  // SIGSTOP to the server and the processes of its connections: a host that stops answering
  // with every connection still open. thaw() lets them go on; the destructor does too.
  void freeze() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_frozen = true;
    signalTree(pid_t(m_process.processId()), SIGSTOP);
  }
  void thaw() {
    if (!m_frozen || m_process.state() == QProcess::NotRunning) return;
    m_frozen = false;
    signalTree(pid_t(m_process.processId()), SIGCONT);
  }

  // Starts (again, on the same port once it had one) and waits until it answers. A port chosen
  // here may be taken by another test's server between the choice and sshd's bind, and sshd then
  // ends at once: a new port is chosen, a few times.
  bool start() {
    if (getuid() == 0) QDir().mkpath(QStringLiteral("/run/sshd"));
    if (m_port != 0) return startOnPort();
    for (int attempt = 0; attempt < 5; ++attempt) {
      m_port = freePort();
      if (startOnPort()) return true;
      if (m_process.state() == QProcess::Running) return false;  // it runs but does not answer
    }
    return false;
  }

 private:
  bool startOnPort() {
    QFile config(path(QStringLiteral("sshd_config")));
    config.open(QIODevice::WriteOnly | QIODevice::Truncate);
    config.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\n"
                                "AuthorizedKeysFile %3\nPermitRootLogin prohibit-password\n"
                                "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                "UsePAM no\nStrictModes no\nPidFile %4\n"
                                "Subsystem sftp internal-sftp%5\n")
                     .arg(m_port)
                     .arg(path(QStringLiteral("hostkey")), path(QStringLiteral("authorized_keys")),
                          path(QStringLiteral("sshd.pid")),
                          m_readOnly ? QStringLiteral(" -R") : QString())
                     .toUtf8() +
                 m_extraConfig.toUtf8());
    config.close();
    m_process.setStandardErrorFile(path(QStringLiteral("sshd.log")), QIODevice::Append);
    m_process.start(QStringLiteral("/usr/sbin/sshd"),
                    {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                     path(QStringLiteral("sshd_config"))});
    return greets(m_process, m_port, "SSH-2.0-");
  }

 public:
  // Waits until the server started as process listens on the loopback port and greets a
  // connection with a line beginning with greeting (tried again a moment later while the port is
  // not taken yet), and until the process it forked for that connection has ended. A server that
  // lets one connection at a time be under way (sshd's MaxStartups 1) would otherwise still
  // count the probe against the test's first connection and refuse that one.
  static bool greets(QProcess& process, int port, const QByteArray& greeting) {
    if (!process.waitForStarted(10000)) return false;
    for (int i = 0; i < 200 && process.state() == QProcess::Running; ++i) {
      const int s = connected(port);
      if (s < 0) {
        QThread::msleep(50);
        continue;
      }
      QByteArray line;
      char buffer[256];
      for (pollfd in{s, POLLIN, 0}; !line.contains('\n') && ::poll(&in, 1, 10000) == 1;) {
        const ssize_t n = ::read(s, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, n);
      }
      // The greeting comes from the process forked for this connection: it is there now.
      QList<int> greeters;
      for (pid_t child : children(pid_t(process.processId())))
        if (const int fd = int(syscall(SYS_pidfd_open, child, 0)); fd >= 0) greeters << fd;
      ::close(s);
      bool ended = true;
      for (const int fd : greeters) {
        pollfd end{fd, POLLIN, 0};
        ended = ::poll(&end, 1, 10000) == 1 && ended;
        ::close(fd);
      }
      // A greeting no child of ours gave comes from another test's server, which took the port
      // first: this one cannot bind it and ends.
      if (line.startsWith(greeting) && !greeters.isEmpty()) return ended;
    }
    return false;
  }

  // A free port on the loopback address, as the system hands one out.
  static int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
      port = ntohs(a.sin_port);
    close(s);
    return port;
  }

 private:
  // A socket connected to the loopback port, or -1 when nothing accepts connections there.
  static int connected(int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
    close(s);
    return -1;
  }
  static QList<pid_t> children(pid_t pid) {
    QList<pid_t> out;
    QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (list.open(QIODevice::ReadOnly))
      for (const QByteArray& child : list.readAll().split(' '))
        if (child.trimmed().toInt() > 0) out << pid_t(child.trimmed().toInt());
    return out;
  }
  static void signalTree(pid_t pid, int signal) {
    for (pid_t child : children(pid)) signalTree(child, signal);
    ::kill(pid, signal);
  }
  void keygen(const QString& name, const QString& passphrase = {}) {
    QProcess::execute(QStringLiteral("ssh-keygen"),
                      {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                       QStringLiteral("-N"), passphrase, QStringLiteral("-f"), path(name)});
  }
  bool m_readOnly;
  bool m_frozen = false;
  QString m_extraConfig;
  QTemporaryDir m_dir;
  QProcess m_process;
  int m_port = 0;
};
