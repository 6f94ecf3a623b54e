// The publish run: compares what the album has with what the record says arrived and what the
// host lists, sends what changed in the order that keeps the published album whole, records
// what arrived, and removes files the album no longer has only when asked.
//
// "Changed" means: the file is not in the record, or its content differs from the one recorded
// (SHA-256; read again only when the local size or time moved), or the host lists it with
// another size or time than it did when the file arrived, or not at all.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "platform/prompt.h"
#include "platform/status.h"
#include "publish/destination.h"
#include "publish/publish_record.h"
#include "publish/publish_set.h"
#include "publish/remote_host.h"

namespace album {

// How many connections send at once when nothing says otherwise, from the cores this process
// may use: each file costs the host four round trips (open, write, close, rename), which overlap
// across connections, so an album of small files wants several; but every round trip also wakes
// our thread and two of the host's processes, and where we and a host on the same machine share
// two cores, further connections only add those wake-ups (measured with publish_bench against a
// loopback host: 6,000 files on two cores took 1.7 s of processor over two connections, 2.2 s
// over eight, and less time; on six cores eight were the quickest). At most eight, below
// OpenSSH's default limit of ten logins under way at once (MaxStartups).
int defaultConnections();

struct PublishOptions {
  bool dryRun = false;        // list what would be sent and removed; send nothing
  bool removeUnused = false;  // 「サーバーから不要なファイルを削除する」
  bool askBeforeRemoving = true;  // false when the request itself came after the list was shown
  int retries = 3;            // tries again after a lost connection, each after a longer pause
  int firstPauseMs = 1000;    // doubled before each further try
  // Connections sending at once (see defaultConnections()). A connection the host refuses
  // leaves its share to the others.
  int connections = defaultConnections();
  // How the originals go (original_copies.h); a destination saved before there was a choice
  // says AsTaken.
  OriginalsSent originals = OriginalsSent::Cleaned;
};

struct PublishProgress {
  int filesDone = 0;
  int filesTotal = 0;
  qint64 bytesDone = 0;
  qint64 bytesTotal = 0;
  qint64 elapsedMs = 0;
  QString current;  // the file on its way, relative to the album folder
  // Bytes a second so far, and the time left at that rate (-1 while unknown).
  double rate() const { return elapsedMs > 0 ? bytesDone * 1000.0 / elapsedMs : 0; }
  qint64 remainingMs() const;
};

struct PublishReport {
  QString stopped;           // why the run stopped before its end; empty when it got there
  RemoteResult::Failure stoppedBy = RemoteResult::Failure::None;  // the host's part in that
  QList<Status> notSent;     // files that did not arrive, each with the reason
  QList<Status> brokenLinks; // links that lead nowhere; nothing is sent while there are any
  QStringList sent;          // arrived (or, in a dry run, would be sent)
  QStringList unchanged;
  QStringList unused;        // sent by this album, still on the host as sent, no longer in it
  QStringList removed;       // of those, removed on request
  QList<Status> notRemoved;
  QStringList withPlace;     // originals about to go out whose header tells where they were taken
  // Links to the site around the album, each once, and whether the host has them: a warning
  // at most, never a reason the album is not whole.
  QList<OutsideLink> outsideLinks;
  bool complete() const {
    return stopped.isEmpty() && notSent.isEmpty() && brokenLinks.isEmpty() && notRemoved.isEmpty();
  }
  // The lines to show the user: what went wrong first, then the counts.
  QStringList lines(bool dryRun) const;
  // The counts of files sent, unchanged and removed, in a line.
  QString counts() const;
};

using PublishProgressFn = std::function<void(const PublishProgress&)>;

// Publishes set to host, over further connections like it as options say, the originals as
// options.originals says (clean copies in cleanCopiesFolder(record)). The record is read
// before and written as files arrive (at least every hundred files and at the end, however the
// run ends). prompt is asked before sending originals that tell where they were taken (nothing
// is sent on No), before removing unused files (both listed in the question) and by host about
// unknown keys; it may be asked from another thread than the caller's. cancel stops the run
// between and during files.
PublishReport publishAlbum(const PublishSet& set, RemoteHost& host, PublishRecord& record,
                           Prompt& prompt, const PublishOptions& options,
                           const PublishProgressFn& progress, const std::atomic<bool>& cancel);

}  // namespace album
