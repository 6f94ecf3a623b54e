// A real FTP server with TLS (vsftpd) for the publish tests, on a free loopback port, from its
// own temporary folder: a throw-away self-signed certificate, anonymous logins allowed to write
// into "pub" (so that no account of the machine is touched), TLS required for logins and data.
// Needs root, as vsftpd does; header-only.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/ssh_server.h"

class FtpServer {
 public:
  FtpServer() {
    m_dir.setAutoRemove(true);
    if (!available()) return;
    QDir().mkpath(path(QStringLiteral("root/pub")));
    QDir().mkpath(path(QStringLiteral("empty")));
    // vsftpd refuses a root the anonymous user could write to; "pub" is theirs.
    QFile::setPermissions(path(QStringLiteral("root")),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    if (const passwd* ftp = getpwnam("ftp"))
      (void)chown(QFile::encodeName(path(QStringLiteral("root/pub"))).constData(), ftp->pw_uid,
                  ftp->pw_gid);
    newCertificate();
    // The port chosen may be taken by another test's server before vsftpd binds it; vsftpd then
    // ends at once, and another port is chosen.
    for (int attempt = 0; attempt < 5; ++attempt) {
      m_port = SshServer::freePort();
      if (start() || running()) break;
    }
  }
  ~FtpServer() { stop(); }

  static bool available() {
    return getuid() == 0 && QFile::exists(QStringLiteral("/usr/sbin/vsftpd")) && getpwnam("ftp");
  }
  bool running() const { return m_process.state() == QProcess::Running; }
  QString path(const QString& relative) const { return m_dir.filePath(relative); }
  QString remote() const { return path(QStringLiteral("root/pub")); }
  QString address() const { return QStringLiteral("ftps://anonymous@127.0.0.1:%1/pub").arg(m_port); }

  // A new key and certificate, as a host that changed (or a stranger on its address) shows,
  // made out to subject. With dates ("20190101000000Z"), valid from and until them, by
  // `openssl ca` signing the key's own request (`openssl req -x509` cannot date one back).
  void newCertificate(const QString& subject = QStringLiteral("/CN=fern-test"),
                      const QString& validFrom = {}, const QString& validUntil = {}) {
    const QString key = path(QStringLiteral("key.pem")), cert = path(QStringLiteral("cert.pem"));
    const QStringList newKey{QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"),
                             QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                             QStringLiteral("-subj"), subject};
    if (validFrom.isEmpty()) {
      QProcess::execute(QStringLiteral("openssl"),
                        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey +
                            QStringList{QStringLiteral("-out"), cert, QStringLiteral("-days"),
                                        QStringLiteral("2")});
      return;
    }
    const QString ca = path(QStringLiteral("ca"));
    QDir(ca).removeRecursively();
    QDir().mkpath(ca);
    QFile(ca + QStringLiteral("/index.txt")).open(QIODevice::WriteOnly);
    QFile serial(ca + QStringLiteral("/serial"));
    serial.open(QIODevice::WriteOnly);
    serial.write("01\n");
    serial.close();
    QFile config(ca + QStringLiteral("/ca.conf"));
    config.open(QIODevice::WriteOnly);
    config.write(QStringLiteral("[ca]\ndefault_ca=c\n[c]\ndatabase=%1/index.txt\nnew_certs_dir=%1\n"
                                "serial=%1/serial\ndefault_md=sha256\npolicy=p\n[p]\n"
                                "commonName=supplied\n")
                     .arg(ca)
                     .toUtf8());
    config.close();
    const QString request = ca + QStringLiteral("/request.pem");
    QProcess::execute(QStringLiteral("openssl"),
                      QStringList{QStringLiteral("req"), QStringLiteral("-new")} + newKey +
                          QStringList{QStringLiteral("-out"), request});
    QProcess::execute(QStringLiteral("openssl"),
                      {QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-config"),
                       ca + QStringLiteral("/ca.conf"), QStringLiteral("-selfsign"),
                       QStringLiteral("-keyfile"), key, QStringLiteral("-in"), request,
                       QStringLiteral("-out"), cert, QStringLiteral("-notext"),
                       QStringLiteral("-startdate"), validFrom, QStringLiteral("-enddate"),
                       validUntil});
  }

  void stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(10000);
  }

  bool start() {
    QFile config(path(QStringLiteral("vsftpd.conf")));
    config.open(QIODevice::WriteOnly | QIODevice::Truncate);
    config.write(QStringLiteral(
                     "listen=YES\nlisten_address=127.0.0.1\nlisten_port=%1\nbackground=NO\n"
                     "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\n"
                     "anon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                     "anon_other_write_enable=YES\nanon_umask=022\nanon_root=%2\n"
                     "no_anon_password=YES\nssl_enable=YES\nallow_anon_ssl=YES\n"
                     "force_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
                     "require_ssl_reuse=NO\nrsa_cert_file=%3\nrsa_private_key_file=%4\n"
                     "secure_chroot_dir=%5\npasv_enable=YES\npasv_address=127.0.0.1\n"
                     "seccomp_sandbox=NO\nxferlog_enable=NO\nvsftpd_log_file=%6\n")
                     .arg(m_port)
                     .arg(path(QStringLiteral("root")), path(QStringLiteral("cert.pem")),
                          path(QStringLiteral("key.pem")), path(QStringLiteral("empty")),
                          path(QStringLiteral("vsftpd.log")))
                     .toUtf8());
    config.close();
    m_process.start(QStringLiteral("/usr/sbin/vsftpd"), {path(QStringLiteral("vsftpd.conf"))});
    // As for sshd: the probe's session has ended before the test's first connection comes.
    return SshServer::greets(m_process, m_port, "220");
  }

 private:
  QTemporaryDir m_dir;
  QProcess m_process;
  int m_port = 0;
};
