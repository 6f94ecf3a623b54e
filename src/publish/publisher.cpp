#include "publish/publisher.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "imagelist/entry_metadata.h"
#include "publish/content_digest.h"
#include "publish/original_copies.h"
#include "publish/publish_log.h"

namespace album {

namespace {

// The record is written after a hundred files arrived, but no more than once a second: it is
// written whole, and many small files arrive far faster than a record of thousands is written.
// A publish killed in between sends again at most those files.
constexpr int kRecordEvery = 100;
constexpr qint64 kRecordPauseMs = 1000;

QString folderOf(const QString& relative) { return relative.section(u'/', 0, -2); }
QString nameOf(const QString& relative) { return relative.section(u'/', -1); }

// Waits, but wakes for a cancel within a tenth of a second.
void pause(int ms, const std::atomic<bool>& cancel) {
  for (int waited = 0; waited < ms && !cancel.load(); waited += 100)
    QThread::msleep(unsigned(std::min(100, ms - waited)));
}

struct Local {
  const PublishFile* file;
  // Size, time and hash now; remote filled in once listed after arrival. The hash of a file that
  // goes whatever it holds is left empty: it is taken from the bytes as they are sent.
  SentFile state;
};

class Run {
 public:
  Run(const PublishSet& set, RemoteHost& host, PublishRecord& record, Prompt& prompt,
      const PublishOptions& options, const PublishProgressFn& progress,
      const std::atomic<bool>& cancel)
      : m_set(set),
        m_host(host),
        m_record(record),
        m_prompt(prompt),
        m_options(options),
        m_progressFn(progress),
        m_cancel(cancel) {}
  ~Run() { awaitConnectionsAhead(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  PublishReport go() {
    m_timer.start();
    m_report.outsideLinks = m_set.outsideLinks;
    if (!m_set.brokenLinks.isEmpty()) {
      m_report.brokenLinks = m_set.brokenLinks;
      qCWarning(lcPublish) << "publish stopped:" << m_set.brokenLinks.size() << "broken links";
      m_report.stopped = QStringLiteral("リンク先のないページがあるため、公開しませんでした");
      return m_report;
    }
    m_record.load();
    if (!listFolders()) return m_report;
    checkOutsideLinks();
    const QList<Local> toSend = compare();
    unsendable();
    if (m_recordChanged && !m_options.dryRun) saveRecord();
    findPlaces(toSend);
    if (m_options.dryRun) {
      findUnused();
      return m_report;
    }
    if (!placesAccepted()) return m_report;
    awaitConnectionsAhead();
    send(toSend);
    if (hostGone()) {
      // Nothing more is asked of a host that went away: the record keeps the sizes alone, and
      // the next publish completes them from its listing.
      for (const auto& sibling : m_siblings) sibling->abandon();
      m_host.abandon();
      recordArrived(nullptr);
      return m_report;
    }
    recordArrived(&m_host);
    if (m_report.stopped.isEmpty() && m_report.notSent.isEmpty()) {
      findUnused();
      removeUnused();
    }
    return m_report;
  }

 private:
  // A lost connection is tried again after longer and longer pauses; a silent host once only,
  // since each try waits out the silence limit again: the run ends within a minute of the host
  // falling silent.
  template <typename F>
  auto withRetries(F attempt) {
    auto [result, value] = attempt();
    for (int tried = 0; result.retryable() && tried < m_options.retries && !m_cancel.load() &&
                        !(result.failure == RemoteResult::Failure::HostSilent && tried >= 1);
         ++tried) {
      qCWarning(lcPublish).nospace()
          << "retry " << tried + 1 << " of " << m_options.retries << " in "
          << (m_options.firstPauseMs << tried) << " ms: " << result.message;
      pause(m_options.firstPauseMs << tried, m_cancel);
      std::tie(result, value) = attempt();
    }
    return value;
  }

  // The further connections log in while the host's folders are listed and the files compared,
  // when enough files are sure to go (those the record does not know): a login costs several
  // round trips, which would otherwise hold up the first files of each connection. Only once
  // the first connection got in, so that a host key or certificate is asked about once.
  void connectAhead() {
    qsizetype unknown = 0;
    for (const PublishFile& f : m_set.files) unknown += m_record.find(f.relative) ? 0 : 1;
    if (m_options.dryRun || unknown < 4 * qsizetype(m_options.connections)) return;
    const int helpers = m_options.connections - 1;
    while (int(m_siblings.size()) < helpers) m_siblings.push_back(m_host.sibling());
    for (int k = 0; k < helpers; ++k)
      m_connecting.emplace_back([host = m_siblings[size_t(k)].get()] { host->list(QString()); });
  }

  // The logins opened ahead are over before their connections send, and before the run ends.
  void awaitConnectionsAhead() {
    for (std::thread& t : m_connecting) t.join();
    m_connecting.clear();
  }

  bool hostGone() const {
    return m_report.stoppedBy == RemoteResult::Failure::ConnectionLost ||
           m_report.stoppedBy == RemoteResult::Failure::HostSilent;
  }

  // Every folder that files go to or came from, and every folder above them: whether each one
  // on a file's path is a folder on the host, and not a link that leads elsewhere, is read from
  // the listing of the one above it.
  bool listFolders() {
    QSet<QString> folders{QString()};
    const auto addWithParents = [&](const QString& relative) {
      if (!RemoteHost::staysInside(relative)) return;
      for (QString folder = folderOf(relative); !folder.isEmpty(); folder = folderOf(folder))
        folders.insert(folder);
    };
    for (const PublishFile& f : m_set.files) addWithParents(f.relative);
    for (const QString& r : m_record.relatives()) addWithParents(r);
    QStringList sorted(folders.begin(), folders.end());
    sorted.sort();
    for (const QString& folder : sorted) {
      RemoteHost::Listing listing = withRetries([&] {
        RemoteHost::Listing l = m_host.list(folder);
        return std::pair{l.result, l};
      });
      if (!listing.result.ok()) {
        qCWarning(lcPublish) << "publish stopped: the folder" << folder
                             << "could not be listed:" << listing.result.message;
        m_report.stopped = listing.result.message;
        m_report.stoppedBy = listing.result.failure;
        return false;
      }
      m_listings.insert(folder, listing.entries);
      findLeftovers(folder, listing.entries);
      if (m_connecting.empty() && m_listings.size() == 1) connectAhead();
    }
    return true;
  }

  // Each link to the site around the album is looked for where the host lists the folder it
  // leads into. A folder the host does not list leaves the link untold; nothing stops the run.
  void checkOutsideLinks() {
    QHash<QString, RemoteHost::Listing> read;
    const auto listingOf = [&](const QString& folder) -> const RemoteHost::Listing& {
      auto it = read.find(folder);
      if (it != read.end()) return *it;
      RemoteHost::Listing listing;
      if (const auto known = m_listings.constFind(folder); known != m_listings.constEnd()) {
        listing.exists = true;
        listing.entries = *known;
      } else {
        listing = m_host.list(folder);
        if (!listing.result.ok())
          qCWarning(lcPublish) << "the folder" << folder << "of a link outside the album"
                               << "could not be listed:" << listing.result.message;
      }
      return *read.insert(folder, listing);
    };
    for (OutsideLink& link : m_report.outsideLinks) {
      if (link.relative.isEmpty()) {
        link.onHost = OutsideLink::OnHost::There;  // the destination's folder itself
        continue;
      }
      if (!link.insideAlbumFolder() || !RemoteHost::staysInside(link.relative)) {
        link.onHost = OutsideLink::OnHost::Beyond;
        continue;
      }
      const RemoteHost::Listing& listing = listingOf(folderOf(link.relative));
      if (!listing.result.ok())
        link.onHost = OutsideLink::OnHost::CannotTell;
      else
        link.onHost = listing.entries.contains(nameOf(link.relative))
                          ? OutsideLink::OnHost::There
                          : OutsideLink::OnHost::Missing;
      qCDebug(lcPublish) << "link outside the album:" << link.relative << int(link.onHost);
    }
  }

  // The parts that runs of ours left in a folder (killed, or cut off by the host), by the file
  // they were of; only plain files: a link under such a name is nobody's part of ours.
  void findLeftovers(const QString& folder, const QHash<QString, RemoteEntry>& entries) {
    for (auto e = entries.constBegin(); e != entries.constEnd(); ++e) {
      const QString of = RemoteHost::partOf(e.key());
      if (e->kind != RemoteEntry::Kind::File || of.isEmpty()) continue;
      m_leftovers[folder.isEmpty() ? of : folder + u'/' + of]
          << (folder.isEmpty() ? e.key() : folder + u'/' + e.key());
    }
  }

  // The first folder on relative's path that the host lists as something other than a folder
  // (a link, most often); empty when every one is a folder or is not there yet.
  QString blockedFolder(const QString& relative) const {
    const QStringList parts = relative.split(u'/');
    QString folder;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
      const auto listing = m_listings.constFind(folder);
      const QString next = folder.isEmpty() ? parts[i] : folder + u'/' + parts[i];
      if (listing == m_listings.constEnd()) return next;  // not listed: not known to be safe
      const auto entry = listing->constFind(parts[i]);
      if (entry == listing->constEnd()) return {};  // not there: made by the upload, a folder
      if (entry->kind != RemoteEntry::Kind::Folder) return next;
      folder = next;
    }
    return {};
  }

  const RemoteEntry* listed(const QString& relative) const {
    const auto folder = m_listings.constFind(folderOf(relative));
    if (folder == m_listings.constEnd()) return nullptr;
    const auto entry = folder->constFind(nameOf(relative));
    return entry == folder->constEnd() ? nullptr : &entry.value();
  }

  QList<Local> compare() {
    QList<Local> toSend;
    for (const PublishFile& f : m_set.files) {
      const QFileInfo info(f.local);
      Local local{&f, {}};
      local.state.size = info.size();
      local.state.modified = info.lastModified().toMSecsSinceEpoch();
      if (!RemoteHost::staysInside(f.relative)) {
        failed(f, StatusKind::BadData, QStringLiteral("公開先のフォルダの外を指す名前のため送れません"));
        continue;
      }
      if (const QString blocked = blockedFolder(f.relative); !blocked.isEmpty()) {
        failed(f, StatusKind::Exists,
               QStringLiteral("サーバー上の %1 がフォルダではない（リンクなど）ため送れません")
                   .arg(blocked));
        continue;
      }
      const SentFile* before = m_record.find(f.relative);
      const RemoteEntry* remote = listed(f.relative);
      if (remote && remote->kind == RemoteEntry::Kind::Folder) {
        failed(f, StatusKind::Exists,
               QStringLiteral("サーバー上の同じ名前がフォルダのため送れません"));
        continue;
      }
      const bool listedAsFile = remote && remote->kind == RemoteEntry::Kind::File;
      // A file recorded as arrived before the host could be asked how it lists it (the
      // connection went right after): its size tells, and the listing now completes the record.
      const bool awaitingListing =
          before && before->remote.time.isEmpty() && listedAsFile && remote->size == before->size;
      const bool hostKeptIt =
          before && listedAsFile && (before->remote == *remote || awaitingListing);
      // The content is read only where it decides: the host still holds what was sent, the size
      // is the same and the time moved. Otherwise the recorded hash stands, or the file goes.
      if (before && before->size == local.state.size && before->modified == local.state.modified)
        local.state.sha256 = before->sha256;
      else if (hostKeptIt && before->size == local.state.size)
        local.state.sha256 = sha256OfFile(f.local);
      const bool same =
          hostKeptIt && !local.state.sha256.isEmpty() && before->sha256 == local.state.sha256;
      if (same) {
        if (awaitingListing) {
          SentFile completed = *before;
          completed.remote = *remote;
          m_record.set(f.relative, completed);
          m_recordChanged = true;
        }
        m_report.unchanged << f.relative;
        continue;
      }
      toSend << local;
      m_progress.bytesTotal += local.state.size;
      if (m_options.dryRun) m_report.sent << f.relative;
    }
    m_progress.filesTotal = int(toSend.size());
    return toSend;
  }

  // Stage by stage, so that a page never goes before a file it shows; within a stage over
  // several connections at once, since each file costs the host a few round trips of its own.
  void send(const QList<Local>& toSend) {
    qsizetype begin = 0;
    while (begin < toSend.size()) {
      const PublishFile::Stage stage = toSend[begin].file->stage;
      qsizetype end = begin;
      while (end < toSend.size() && toSend[end].file->stage == stage) ++end;
      // Pages go only after every file before them arrived: a page never shows a missing file.
      if (!m_report.stopped.isEmpty() || int(stage) > m_firstFailedStage || m_cancel.load()) {
        haltMessage();
        for (qsizetype j = begin; j < toSend.size(); ++j) notSent(*toSend[j].file);
        return;
      }
      sendStage(toSend, begin, end);
      begin = end;
    }
    m_progress.current.clear();
    report();
  }

  void sendStage(const QList<Local>& toSend, qsizetype begin, qsizetype end) {
    std::atomic<qsizetype> next{begin};
    const auto work = [&](RemoteHost& host, int slot) {
      for (qsizetype i = next++; i < end; i = next++) {
        if (halted()) {
          std::lock_guard lock(m_lock);
          haltMessage();
          notSent(*toSend[i].file);
          continue;
        }
        sendOne(host, slot, toSend[i]);
      }
    };
    const int helpers = int(std::min<qsizetype>(m_options.connections, end - begin)) - 1;
    while (int(m_siblings.size()) < helpers) m_siblings.push_back(m_host.sibling());
    std::vector<std::thread> threads;
    for (int k = 0; k < helpers; ++k) {
      threads.emplace_back([&, k] {
        RemoteHost& host = *m_siblings[size_t(k)];
        // A connection the host does not grant (a limit per address) leaves its share to the
        // others rather than failing files.
        if (!host.list(QString()).result.ok()) return;
        work(host, k + 1);
      });
    }
    work(m_host, 0);
    for (std::thread& t : threads) t.join();
  }

  void sendOne(RemoteHost& host, int slot, const Local& local) {
    const PublishFile& f = *local.file;
    {
      std::lock_guard lock(m_lock);
      m_progress.current = f.relative;
      report();
    }
    // What an earlier run left of this file goes first; a part that will not go is no reason
    // not to send the file.
    for (const QString& leftover : m_leftovers.value(f.relative)) host.remove(leftover);
    Local arrived = local;
    const RemoteResult result = withRetries([&] {
      const auto sent = [&](qint64 bytes) {
        std::lock_guard lock(m_lock);
        m_inFlight[size_t(slot)] = bytes;
        m_progress.current = f.relative;  // the file whose bytes moved last
        report();
      };
      const RemoteResult r = host.upload(f.local, f.relative, sent, listed(f.relative) != nullptr,
                                         &arrived.state.sha256);
      return std::pair{r, r};
    });
    std::lock_guard lock(m_lock);
    m_inFlight[size_t(slot)] = 0;
    m_bytesFinished += local.state.size;
    if (!result.ok()) {
      failed(f, result.kind(), result.message);
      if (result.stopsEverything() && m_report.stopped.isEmpty()) {
        qCWarning(lcPublish) << "publish stopped:" << result.message;
        m_report.stopped = result.message;
        m_report.stoppedBy = result.failure;
      }
      if (!m_report.stopped.isEmpty()) m_halted = true;
      report();
      return;
    }
    ++m_progress.filesDone;
    m_report.sent << f.relative;
    m_arrived << arrived;
    if (m_arrived.size() >= kRecordEvery && m_timer.elapsed() - m_recordedAtMs >= kRecordPauseMs)
      recordArrived(nullptr);
    report();
    if (!m_report.stopped.isEmpty()) m_halted = true;  // the record could not be written
  }

  bool halted() const { return m_halted.load() || m_cancel.load(); }

  // Why the files left are not sent, once; the caller holds the lock or is alone.
  void haltMessage() {
    if (!m_report.stopped.isEmpty()) return;
    m_report.stopped =
        m_cancel.load()
            ? QStringLiteral("キャンセルしました")
            : QStringLiteral("送れなかったファイルがあるため、それを使うページは送りませんでした");
  }

  void notSent(const PublishFile& f) {
    // Held back by a cancel, or because a file before it failed or the host refused the run.
    const StatusKind kind = m_cancel.load() ? StatusKind::Cancelled
                            : m_report.stoppedBy != RemoteResult::Failure::None
                                ? RemoteResult{m_report.stoppedBy, {}}.kind()
                                : StatusKind::Other;
    qCDebug(lcPublish) << "not sent:" << f.relative << "(" << kindName(kind) << ")";
    m_report.notSent << Status::Error(kind, f.relative, QStringLiteral("送っていません"));
  }

  // Files that cannot go as the destination wants them hold back the pages as a failed one does.
  void unsendable() {
    for (const Status& s : m_set.unsendable) {
      qCWarning(lcPublish) << "not sendable:" << s.message();
      m_report.notSent << s;
      m_firstFailedStage = int(PublishFile::Stage::Linked);
    }
  }

  // The originals about to go out whose header tells where they were taken. Only the pictures
  // folder holds originals; what the program made itself carries no place.
  void findPlaces(const QList<Local>& toSend) {
    for (const Local& l : toSend)
      if (l.file->relative.startsWith(QStringLiteral("images/")) &&
          placeFactsOf(l.file->local).any())
        m_report.withPlace << l.file->relative;
  }

  bool placesAccepted() {
    if (m_report.withPlace.isEmpty()) return true;
    const QStringList& names = m_report.withPlace;
    const bool yes = m_prompt.askYesNo(
        QStringLiteral("撮影した場所（位置情報）を含む元の画像が %1 枚あります。公開すると、"
                       "ページを見た人が画像から撮影場所を知ることができます。\r")
            .arg(names.size()) +
        names.mid(0, 30).join(u'\r') + (names.size() > 30 ? QStringLiteral("\r…") : QString()) +
        QStringLiteral("\rそれでも公開しますか？"));
    if (!yes) {
      qCDebug(lcPublish) << "publish declined:" << names.size() << "originals carry a place";
      m_report.stopped = QStringLiteral("位置情報を含む元の画像があるため、公開しませんでした");
    }
    return yes;
  }

  void failed(const PublishFile& f, StatusKind kind, const QString& reason) {
    qCWarning(lcPublish) << "not sent:" << f.local << "as" << f.relative << ":" << reason;
    m_report.notSent << Status::Error(kind, f.relative, reason);
    m_firstFailedStage = std::min(m_firstFailedStage, int(f.stage));
  }

  // Records the files that arrived since the last time and writes the record. With a host (at
  // the end), each folder they went to is listed once and every file of this run gets the size
  // and time the host lists for it; without (while sending, where a listing of a big folder each
  // hundred files would cost more than the files), a file is recorded with its size alone, which
  // that listing, or the next publish, completes.
  void recordArrived(RemoteHost* host) {
    m_unlisted += m_arrived;
    m_arrived.clear();
    if (m_unlisted.isEmpty()) return;
    if (host) {
      QSet<QString> folders;
      for (const Local& l : m_unlisted) folders.insert(folderOf(l.file->relative));
      for (const QString& folder : folders) {
        const RemoteHost::Listing listing = host->list(folder);
        if (listing.result.ok()) m_listings.insert(folder, listing.entries);
      }
    }
    for (Local& l : m_unlisted) {
      // Renamed into place means every byte arrived. When the host cannot list it now, it is
      // recorded with its size alone and the next publish completes it from the listing.
      const RemoteEntry* remote = host ? listed(l.file->relative) : nullptr;
      if (remote && remote->kind == RemoteEntry::Kind::File && remote->size == l.state.size)
        l.state.remote = *remote;
      else
        l.state.remote = RemoteEntry{RemoteEntry::Kind::File, l.state.size, {}};
      m_record.set(l.file->relative, l.state);
    }
    if (host) m_unlisted.clear();
    saveRecord();
  }

  void saveRecord() {
    m_recordChanged = false;
    m_recordedAtMs = m_timer.elapsed();
    const Status saved = m_record.save();
    if (!saved.ok) {
      qCWarning(lcPublish) << "publish record not saved:" << saved.message();
      m_report.stopped = QStringLiteral("送信の記録を保存できません: ") + saved.message();
    }
  }

  // The files this album sent (the record says so) and no longer has, that the host still lists
  // as the file that arrived: never a file the album did not send (the user's own beside ours),
  // one that was replaced on the host since, one behind a link, or one outside the folder.
  void findUnused() {
    QSet<QString> wanted;
    for (const PublishFile& f : m_set.files) wanted.insert(f.relative);
    for (const QString& relative : m_record.relatives()) {
      if (wanted.contains(relative) || !RemoteHost::staysInside(relative) ||
          !blockedFolder(relative).isEmpty())
        continue;
      const RemoteEntry* remote = listed(relative);
      const SentFile* sent = m_record.find(relative);
      if (!remote || remote->kind != RemoteEntry::Kind::File || remote->size != sent->size)
        continue;
      if (!sent->remote.time.isEmpty() && *remote != sent->remote) continue;
      m_report.unused << relative;
    }
    m_report.unused.sort();
  }

  void removeUnused() {
    if (!m_options.removeUnused || m_report.unused.isEmpty()) return;
    const bool yes =
        !m_options.askBeforeRemoving ||
        m_prompt.askYesNo(
            QStringLiteral("以前送ってアルバムにはもうないファイルがサーバーに %1 個あります。"
                           "削除しますか？\r")
                .arg(m_report.unused.size()) +
            m_report.unused.mid(0, 30).join(u'\r') +
            (m_report.unused.size() > 30 ? QStringLiteral("\r…") : QString()));
    if (!yes) return;
    for (const QString& relative : m_report.unused) {
      const RemoteResult r = m_host.remove(relative);
      if (r.ok()) {
        m_report.removed << relative;
        m_record.remove(relative);
      } else {
        qCWarning(lcPublish) << "not removed from the host:" << relative << ":" << r.message;
        m_report.notRemoved << Status::Error(r.kind(), relative, r.message);
        if (r.stopsEverything()) break;
      }
    }
    saveRecord();
  }

  // The caller holds the lock or is alone.
  void report() {
    if (!m_progressFn) return;
    m_progress.bytesDone = m_bytesFinished;
    for (qint64 bytes : m_inFlight) m_progress.bytesDone += bytes;
    m_progress.elapsedMs = m_timer.elapsed();
    m_progressFn(m_progress);
  }

  const PublishSet& m_set;
  RemoteHost& m_host;
  PublishRecord& m_record;
  Prompt& m_prompt;
  const PublishOptions& m_options;
  const PublishProgressFn& m_progressFn;
  const std::atomic<bool>& m_cancel;
  QElapsedTimer m_timer;
  PublishProgress m_progress;
  PublishReport m_report;
  QHash<QString, QHash<QString, RemoteEntry>> m_listings;
  QHash<QString, QStringList> m_leftovers;  // a file's relative path to the parts left of it
  QList<Local> m_arrived;
  QList<Local> m_unlisted;  // recorded with their size alone, until the folders are listed
  // The connections beside m_host, made for the first stage that has work for them.
  std::vector<std::unique_ptr<RemoteHost>> m_siblings;
  std::vector<std::thread> m_connecting;  // their logins under way while the host is listed
  // Over the report, the progress, the record, m_arrived and m_unlisted while sending.
  std::mutex m_lock;
  std::atomic<bool> m_halted{false};  // the report says stopped: no worker takes another file
  qint64 m_bytesFinished = 0;
  std::vector<qint64> m_inFlight = std::vector<qint64>(size_t(std::max(1, m_options.connections)));
  bool m_recordChanged = false;
  qint64 m_recordedAtMs = 0;         // on m_timer, when the record was last written
  int m_firstFailedStage = INT_MAX;  // the earliest stage a file of which did not arrive
};

}  // namespace

int defaultConnections() {
  // Two cores: two connections; from three cores on, two more for each further core, up to eight.
  return std::clamp(2 * (QThread::idealThreadCount() - 1), 2, 8);
}

qint64 PublishProgress::remainingMs() const {
  if (bytesDone <= 0 || elapsedMs <= 0) return -1;
  return qint64((bytesTotal - bytesDone) / rate() * 1000.0);
}

QString PublishReport::counts() const {
  return QStringLiteral("送信 %1 個、変更なし %2 個、削除 %3 個")
      .arg(sent.size())
      .arg(unchanged.size())
      .arg(removed.size());
}

QStringList PublishReport::lines(bool dryRun) const {
  QStringList out;
  if (!stopped.isEmpty()) out << stopped;
  for (const Status& s : brokenLinks) out << QStringLiteral("リンク先がありません: ") + s.message();
  for (const Status& s : notSent) out << QStringLiteral("送れませんでした: ") + s.message();
  for (const Status& s : notRemoved) out << QStringLiteral("削除できませんでした: ") + s.message();
  for (const QString& f : withPlace) out << QStringLiteral("位置情報あり: ") + f;
  for (const OutsideLink& link : outsideLinks) out << link.line();
  if (dryRun) {
    for (const QString& f : sent) out << QStringLiteral("送信予定: ") + f;
    for (const QString& f : unused) out << QStringLiteral("削除できるファイル: ") + f;
  }
  out << counts();
  if (!unused.isEmpty() && removed.size() < unused.size() && !dryRun)
    out << QStringLiteral("以前送ってアルバムにはもうないファイルがサーバーに %1 個あります")
               .arg(unused.size() - removed.size());
  return out;
}

PublishReport publishAlbum(const PublishSet& set, RemoteHost& host, PublishRecord& record,
                           Prompt& prompt, const PublishOptions& options,
                           const PublishProgressFn& progress, const std::atomic<bool>& cancel) {
  const PublishSet sent = withOriginalsSent(set, options.originals, cleanCopiesFolder(record));
  return Run(sent, host, record, prompt, options, progress, cancel).go();
}

}  // namespace album
