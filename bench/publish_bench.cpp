// How long a publish takes against `rsync -e ssh` to the same loopback OpenSSH server, in the
// same run: the first publish of an album of pictures, thumbnails and one page each; again after
// one page changed (one comment); again with nothing changed. Each pair is printed with the
// ratio publish / rsync, and the number of files the publisher sent.
//
// Usage: publish_bench [pictures] [picture bytes] [connections]; connections defaults to the
// publisher's own. Needs sshd, ssh and rsync (scripts/install-deps.sh).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <cstdio>

#include "publish/publish_record.h"
#include "publish/publish_set.h"
#include "publish/publisher.h"
#include "publish/remote_host.h"
#include "support/ssh_server.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

class NoQuestions : public Prompt {
 public:
  void showMessage(const QString&) override {}
  bool askYesNo(const QString&) override { return false; }
};

void writePage(const TempFolder& album, int i, const QString& comment) {
  album.write(QStringLiteral("html/%1.html").arg(i),
              QStringLiteral("<html><body><img src=\"../images/p%1.jpg\"><p>%2</p>"
                             "<a href=\"album-list.html\">list</a></body></html>")
                  .arg(i)
                  .arg(comment)
                  .toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  const int pictures = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int bytes = argc > 2 ? std::atoi(argv[2]) : 20000;
  PublishOptions options;
  if (argc > 3) options.connections = std::atoi(argv[3]);
  if (!SshServer::available() || QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty()) {
    std::fputs("publish_bench: needs sshd and rsync (scripts/install-deps.sh)\n", stderr);
    return 77;
  }
  SshServer server;
  if (!server.running()) {
    std::fputs("publish_bench: sshd did not start\n", stderr);
    return 1;
  }
  TempFolder album, home;
  const QString knownHosts = home.write(QStringLiteral("known_hosts"), server.knownHostsLine());
  QString list;
  for (int i = 0; i < pictures; ++i) {
    QByteArray picture(bytes, 0);
    for (int b = 0; b < bytes; ++b) picture[b] = char((b * 31 + i * 7) ^ (b >> 5));
    album.write(QStringLiteral("images/p%1.jpg").arg(i), picture);
    album.write(QStringLiteral("thumbnails/p%1.jpg.jpg").arg(i), picture.left(bytes / 10));
    writePage(album, i, QStringLiteral("comment"));
    list += QStringLiteral("<a href=\"%1.html\"><img src=\"../thumbnails/p%1.jpg.jpg\"></a>").arg(i);
  }
  album.write(QStringLiteral("html/album-list.html"), list.toUtf8());
  album.write(QStringLiteral("html/album.frn"), "project");

  const Destination destination =
      *Destination::parse(server.address(server.remote() + QStringLiteral("/fern")), nullptr);
  NoQuestions prompt;
  const std::atomic<bool> cancel{false};
  const auto publish = [&](int& sent) {
    QElapsedTimer t;
    t.start();
    RemoteHost host(destination, {server.userKey(), {}}, {knownHosts, {}}, prompt, cancel);
    PublishRecord record(destination.address(), album.file(QStringLiteral("html/album.frn")));
    const PublishReport report = publishAlbum(collectPublishSet(album.file(QStringLiteral("html"))),
                                              host, record, prompt, options, {}, cancel);
    sent = int(report.sent.size());
    if (!report.complete())
      std::fprintf(stderr, "publish_bench: %s\n", report.lines(false).join(u' ').toUtf8().constData());
    return t.elapsed();
  };
  const auto rsync = [&] {
    QElapsedTimer t;
    t.start();
    const QString ssh = QStringLiteral("ssh -i %1 -p %2 -o UserKnownHostsFile=%3 -o BatchMode=yes")
                            .arg(server.userKey())
                            .arg(server.port())
                            .arg(knownHosts);
    QProcess::execute(QStringLiteral("rsync"),
                      {QStringLiteral("-a"), QStringLiteral("--exclude=*.frn"), QStringLiteral("-e"), ssh,
                       album.path() + u'/',
                       QStringLiteral("%1@127.0.0.1:%2/rsync/").arg(server.user(), server.remote())});
    return t.elapsed();
  };

  std::printf("publish_bench: %d pictures of %d bytes, their thumbnails and pages (%d files), "
              "%d connections\n",
              pictures, bytes, pictures * 3 + 1, options.connections);
  const auto row = [](const char* what, qint64 ours, qint64 theirs, int sent) {
    std::printf("  %-16s publish %6lld ms  rsync -e ssh %6lld ms  ratio %.2f  (files sent: %d)\n",
                what, static_cast<long long>(ours), static_cast<long long>(theirs),
                theirs > 0 ? double(ours) / double(theirs) : 0.0, sent);
  };
  int sent = 0;
  qint64 ours = publish(sent);
  row("first publish", ours, rsync(), sent);
  writePage(album, pictures / 2, QStringLiteral("a new comment"));
  ours = publish(sent);
  row("one comment", ours, rsync(), sent);
  ours = publish(sent);
  row("unchanged", ours, rsync(), sent);
  QFile::remove(PublishRecord(destination.address(), album.file(QStringLiteral("html/album.frn"))).path());
  return 0;
}
