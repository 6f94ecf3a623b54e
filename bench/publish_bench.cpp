// How long a publish takes against `rsync -e ssh` to the same loopback OpenSSH server, in the
// same run, pinned to two cores and then to six (the first of those this process may use): the
// first publish of an album of pictures, thumbnails and one page each; again after one page
// changed (one comment); again with nothing changed. Each pair is the median of the rounds,
// printed with the ratio publish / rsync by the wall clock and by the processor time both sides
// spent (ours or rsync's and ssh's, plus the host's), and the number of files the publisher sent.
// The cipher and MAC each client agreed on with the host come first, as the host logged them.
//
// Usage: publish_bench [pictures] [picture bytes] [connections] [rounds]; connections 0 or
// absent: the publisher's own choice for the cores. PUBLISH_BENCH_HOST_CONFIG adds lines (split at ';') to
// the host's configuration, e.g. "Ciphers aes256-ctr;MACs hmac-sha1", to measure what a host's
// settings change. Needs sshd, ssh and rsync (scripts/install-deps.sh).
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "publish/publish_record.h"
#include "publish/publish_set.h"
#include "publish/publisher.h"
#include "publish/remote_host.h"
#include "support/ssh_server.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// Passed to both the host and publishAlbum. Each question is answered with no at once, so a run
// never waits for input.
class NoQuestions : public Prompt {
 public:
  void showMessage(const QString&) override {}
  bool askYesNo(const QString&) override { return false; }
};

// Called again for the same i, it overwrites that page alone. The list page holds no comments, so
// a changed comment alters exactly one file of the album.
void writePage(const TempFolder& album, int i, const QString& comment) {
  album.write(QStringLiteral("html/%1.html").arg(i),
              QStringLiteral("<html><body><img src=\"../images/p%1.jpg\"><p>%2</p>"
                             "<a href=\"album-list.html\">list</a></body></html>")
                  .arg(i)
                  .arg(comment)
                  .toUtf8());
}

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// The processor time of this process and of its children that ended (rsync, ssh).
double ownSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

qint64 sshdPid(const SshServer& server) {
  QFile file(server.path(QStringLiteral("sshd.pid")));
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// The host's processor time so far: the listening sshd's own and that of the connections it
// reaped, once every connection has ended (each ends a moment after its client said goodbye).
double hostSeconds(qint64 pid) {
  const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(pid);
  for (int i = 0; i < 500; ++i) {
    QFile list(children);
    if (!list.open(QIODevice::ReadOnly) || list.readAll().trimmed().isEmpty()) break;
    QThread::msleep(10);
  }
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  double ticks = 0;
  for (int f = 11; f <= 14; ++f) ticks += fields.value(f).toDouble();  // utime … cstime
  return ticks / double(sysconf(_SC_CLK_TCK));
}

std::vector<int> allowedCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

// This thread (and what it starts from now on) and the host's processes on the first count of
// the cores given.
void pin(const std::vector<int>& cores, int count, qint64 host) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int i = 0; i < count && i < int(cores.size()); ++i) CPU_SET(cores[size_t(i)], &set);
  sched_setaffinity(0, sizeof set, &set);
  sched_setaffinity(pid_t(host), sizeof set, &set);
}

// What the host logged of the algorithms a connection agreed on: "aes128-ctr / hmac-sha2-256".
QString agreedAlgorithms(const QByteArray& log, int nth) {
  static const QRegularExpression kex(
      QStringLiteral("kex: client->server cipher: (\\S+) MAC: (\\S+)"));
  auto it = kex.globalMatch(QString::fromUtf8(log));
  for (int i = 0; it.hasNext(); ++i) {
    const QRegularExpressionMatch m = it.next();
    if (i == nth) return m.captured(1) + QStringLiteral(" / ") + m.captured(2);
  }
  return QStringLiteral("(not logged)");
}

struct Cost {
  qint64 ms = 0;
  double client = 0;  // processor seconds: ours, or rsync's and ssh's
  double host = 0;    // the host's (sshd and what it started)
};

template <typename T>
T medianOf(const std::vector<Cost>& costs, T Cost::*field) {
  std::vector<T> v;
  for (const Cost& c : costs) v.push_back(c.*field);
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

// Each figure's own median over the rounds.
Cost medianCost(const std::vector<Cost>& costs) {
  return Cost{medianOf(costs, &Cost::ms), medianOf(costs, &Cost::client),
              medianOf(costs, &Cost::host)};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  const int pictures = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int bytes = argc > 2 ? std::atoi(argv[2]) : 20000;
  const int connections = argc > 3 ? std::atoi(argv[3]) : 0;
  PublishOptions options;
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  if (!SshServer::available() || QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty()) {
    std::fputs("publish_bench: needs sshd and rsync (scripts/install-deps.sh)\n", stderr);
    return 77;
  }
  const QString hostConfig =
      qEnvironmentVariable("PUBLISH_BENCH_HOST_CONFIG").replace(u';', u'\n') + u'\n';
  SshServer server(false, hostConfig);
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
  const QString frn = album.file(QStringLiteral("html/album.frn"));
  NoQuestions prompt;
  const std::atomic<bool> cancel{false};
  const QString ssh = QStringLiteral("ssh -i %1 -p %2 -o UserKnownHostsFile=%3 -o BatchMode=yes")
                          .arg(server.userKey())
                          .arg(server.port())
                          .arg(knownHosts);

  // The algorithms each client agrees on with a host configured alike, logging the agreement.
  {
    SshServer probe(false, hostConfig + QStringLiteral("LogLevel DEBUG1\n"));
    TempFolder probeHome;
    const QString probeKnown =
        probeHome.write(QStringLiteral("known_hosts"), probe.knownHostsLine());
    const Destination probed = *Destination::parse(probe.address(probe.remote()), nullptr);
    RemoteHost(probed, {probe.userKey(), {}}, {probeKnown, {}}, prompt, cancel).list(QString());
    QProcess client;  // quiet: the host sends its debug lines to the client too
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(QStringLiteral("ssh"),
                 {QStringLiteral("-i"), probe.userKey(), QStringLiteral("-p"),
                  QString::number(probe.port()), QStringLiteral("-o"),
                  QStringLiteral("UserKnownHostsFile=") + probeKnown, QStringLiteral("-o"),
                  QStringLiteral("BatchMode=yes"), QStringLiteral("%1@127.0.0.1").arg(probe.user()),
                  QStringLiteral("true")});
    client.waitForFinished(20000);
    QFile log(probe.path(QStringLiteral("sshd.log")));
    log.open(QIODevice::ReadOnly);
    const QByteArray text = log.readAll();
    std::printf("publish_bench: cipher / MAC agreed: publish %s, rsync's ssh %s%s\n",
                qPrintable(agreedAlgorithms(text, 0)), qPrintable(agreedAlgorithms(text, 1)),
                hostConfig.trimmed().isEmpty()
                    ? ""
                    : qPrintable(QStringLiteral(" (host also set: ") +
                                 hostConfig.trimmed().replace(u'\n', QStringLiteral("; ")) + u')'));
  }

  const qint64 host = sshdPid(server);
  const auto publish = [&](int& sent) {
    const double clientBefore = ownSeconds(RUSAGE_SELF), hostBefore = hostSeconds(host);
    QElapsedTimer t;
    t.start();
    {
      RemoteHost remote(destination, {server.userKey(), {}}, {knownHosts, {}}, prompt, cancel);
      PublishRecord record(destination.address(), frn);
      const PublishReport report = publishAlbum(collectPublishSet(album.file(QStringLiteral("html"))),
                                                remote, record, prompt, options, {}, cancel);
      sent = int(report.sent.size());
      if (!report.complete())
        std::fprintf(stderr, "publish_bench: %s\n",
                     report.lines(false).join(u' ').toUtf8().constData());
    }
    const qint64 ms = t.elapsed();
    return Cost{ms, ownSeconds(RUSAGE_SELF) - clientBefore, hostSeconds(host) - hostBefore};
  };
  const auto rsync = [&] {
    const double clientBefore = ownSeconds(RUSAGE_CHILDREN), hostBefore = hostSeconds(host);
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("rsync"),
                      {QStringLiteral("-a"), QStringLiteral("--exclude=*.frn"), QStringLiteral("-e"), ssh,
                       album.path() + u'/',
                       QStringLiteral("%1@127.0.0.1:%2/rsync/").arg(server.user(), server.remote())});
    const qint64 ms = t.elapsed();
    return Cost{ms, ownSeconds(RUSAGE_CHILDREN) - clientBefore, hostSeconds(host) - hostBefore};
  };

  std::printf("publish_bench: %d pictures of %d bytes, their thumbnails and pages (%d files), "
              "median of %d rounds\n",
              pictures, bytes, pictures * 3 + 1, rounds);
  const std::vector<int> cores = allowedCores();
  const char* works[] = {"first publish", "one comment", "unchanged"};
  for (const int count : {2, 6}) {
    if (count > int(cores.size())) continue;
    pin(cores, count, host);
    // The publisher's own choice follows the cores it may use, as it does when the user pins it.
    options.connections = connections > 0 ? connections : defaultConnections();
    std::vector<Cost> ours[3], theirs[3];
    int sent[3] = {};
    for (int r = 0; r < rounds; ++r) {
      // Each round starts from an empty host; which side goes first alternates.
      QDir(server.remote() + QStringLiteral("/fern")).removeRecursively();
      QDir(server.remote() + QStringLiteral("/rsync")).removeRecursively();
      QFile::remove(PublishRecord(destination.address(), frn).path());
      writePage(album, pictures / 2, QStringLiteral("comment"));
      for (int w = 0; w < 3; ++w) {
        if (w == 1) writePage(album, pictures / 2, QStringLiteral("a new comment"));
        if (r % 2 == 0) {
          ours[w].push_back(publish(sent[w]));
          theirs[w].push_back(rsync());
        } else {
          theirs[w].push_back(rsync());
          ours[w].push_back(publish(sent[w]));
        }
      }
    }
    std::printf(" %d cores, %d connections:\n", count, options.connections);
    for (int w = 0; w < 3; ++w) {
      const Cost a = medianCost(ours[w]), b = medianCost(theirs[w]);
      std::printf("  %-14s publish %6lld ms  rsync -e ssh %6lld ms  ratio %.2f   processor "
                  "%.2f+%.2f s / %.2f+%.2f s  ratio %.2f  (files sent: %d)\n",
                  works[w], static_cast<long long>(a.ms), static_cast<long long>(b.ms),
                  b.ms > 0 ? double(a.ms) / double(b.ms) : 0.0, a.client, a.host, b.client,
                  b.host, b.client + b.host > 0 ? (a.client + a.host) / (b.client + b.host) : 0.0,
                  sent[w]);
    }
  }
  QFile::remove(PublishRecord(destination.address(), frn).path());
  return 0;
}
