#include "clips/ffmpeg_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include "clips/clips_log.h"
#include "platform/file_system.h"
#include "platform/temporary_file.h"

namespace album {

QString ffmpegProgram() { return QStandardPaths::findExecutable(QStringLiteral("ffmpeg")); }

namespace {

// The progress lines are "key=value"; out_time_us is the time reached in the output.
void reportProgress(const QByteArray& lines, const FfmpegRun& run) {
  if (!run.progress || run.seconds <= 0) return;
  qint64 reached = -1;
  for (const QByteArray& line : lines.split('\n'))
    if (line.startsWith("out_time_us=")) reached = line.mid(12).trimmed().toLongLong();
  if (reached >= 0) run.progress(std::clamp(double(reached) / 1e6 / run.seconds, 0.0, 1.0));
}

}  // namespace

Status runFfmpeg(const FfmpegRun& run, const QString& path) {
  const QString program = ffmpegProgram();
  if (program.isEmpty())
    return Status::Error(StatusKind::NotFound, path,
                         QStringLiteral("動画の変換に必要なffmpegが見つかりません"));
  // A run cancelled before it starts starts nothing: a short clip would be done before the
  // first look at the flag.
  if (run.cancel && run.cancel->load())
    return Status::Error(StatusKind::Cancelled, path, QStringLiteral("中止しました"));
  QProcess process;
  process.setProgram(program);
  process.setArguments(QStringList{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                                   QStringLiteral("-nostats"), QStringLiteral("-v"),
                                   QStringLiteral("error"), QStringLiteral("-progress"),
                                   QStringLiteral("pipe:1")} +
                       run.arguments);
  qCDebug(lcClips) << "ffmpeg" << process.arguments();
  process.start();
  if (!process.waitForStarted(-1))
    return Status::Error(StatusKind::Other, path,
                         QStringLiteral("ffmpegを起動できません: %1").arg(process.errorString()));
  QByteArray pending;
  while (!process.waitForFinished(100)) {
    if (process.state() == QProcess::NotRunning) break;
    if (run.cancel && run.cancel->load()) {
      // Our own child, by its handle: nothing else is touched.
      process.kill();
      process.waitForFinished(-1);
      return Status::Error(StatusKind::Cancelled, path, QStringLiteral("中止しました"));
    }
    pending += process.readAllStandardOutput();
    const qsizetype end = pending.lastIndexOf('\n');
    if (end >= 0) {
      reportProgress(pending.left(end), run);
      pending.remove(0, end + 1);
    }
  }
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
    if (run.progress) run.progress(1.0);
    return Status::Ok();
  }
  const QList<QByteArray> errors = process.readAllStandardError().trimmed().split('\n');
  const QString last = QString::fromUtf8(errors.isEmpty() ? QByteArray() : errors.last()).trimmed();
  qCWarning(lcClips).noquote() << "ffmpeg failed on" << path << ":" << last;
  return Status::Error(StatusKind::BadData, path,
                       QStringLiteral("動画を変換できません (%1)")
                           .arg(last.isEmpty() ? QStringLiteral("ffmpegが異常終了しました") : last));
}

Status runFfmpegInto(FfmpegRun run, const QString& path, const QString& target) {
  QByteArray tmp = temporaryTemplate(QFile::encodeName(target));
  Status error;
  // The descriptor holds the file's lock while the program writes it, so that another run's
  // clean-up knows it is in use.
  const int fd = createTemporaryFile(target, tmp, &error);
  if (fd < 0) return error;
  // The output is published: readable as every file the program writes, not mkstemp's 0600.
  ::fchmod(fd, newFileMode());
  run.arguments << QStringLiteral("-y") << QFile::decodeName(tmp);
  Status status = runFfmpeg(run, path);
  if (status.ok && ::rename(tmp.constData(), QFile::encodeName(target).constData()) != 0)
    status = systemFailure(target, errno);
  if (!status.ok) ::unlink(tmp.constData());
  ::close(fd);
  return status;
}

}  // namespace album
