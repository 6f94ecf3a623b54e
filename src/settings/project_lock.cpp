#include "settings/project_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHashFunctions>
#include <QLockFile>

#include "platform/text_file.h"

namespace album {

namespace {

// Answers the overwrite question that SaveFile would ask after the changed-file question was
// answered Yes: one question is enough.
class AnswerYes : public Prompt {
 public:
  void showMessage(const QString&) override {}
  bool askYesNo(const QString&) override { return true; }
};

QString holderText(const QLockFile& file) {
  qint64 pid = 0;
  QString host, program;
  if (!file.getLockInfo(&pid, &host, &program)) return QStringLiteral("別の実行");
  QString text = QStringLiteral("別の実行（%1 プロセス %2").arg(program).arg(pid);
  if (!host.isEmpty()) text += QStringLiteral("、%1").arg(host);
  return text + QStringLiteral("）");
}

// A lock file that names no holder: its maker was killed between making it and writing itself
// into it (or something else wrote it). QLockFile takes over a lock only from a holder it knows
// to be gone, so such a file would block every run; once it is older than any maker takes to
// write it, it is removed (QLockFile leaves alone a file a live holder keeps locked).
constexpr std::chrono::seconds kUnnamedHolderAge{10};

bool waitForLock(QLockFile& file, std::chrono::milliseconds wait) {
  using namespace std::chrono;
  const steady_clock::time_point end = steady_clock::now() + wait;
  for (;;) {
    const milliseconds left = duration_cast<milliseconds>(end - steady_clock::now());
    if (file.tryLock(qBound(0ms, left, milliseconds(1000)))) return true;
    if (file.error() != QLockFile::LockFailedError || left <= 0ms) return false;
    qint64 pid = 0;
    QString host, program;
    const QFileInfo info(file.fileName());
    if (!file.getLockInfo(&pid, &host, &program) && info.exists() &&
        info.lastModified().secsTo(QDateTime::currentDateTime()) > kUnnamedHolderAge.count())
      file.removeStaleLockFile();
  }
}

}  // namespace

QString ProjectLock::lockFilePath(const QString& projectPath) {
  const QFileInfo info(projectPath);
  const QString file = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
  return QDir::cleanPath(file) + QStringLiteral(".lock");
}

ProjectLock::ProjectLock(const QString& projectPath, std::chrono::milliseconds wait,
                         const Waiting& waiting)
    : m_file(std::make_unique<QLockFile>(lockFilePath(projectPath))) {
  // Stale only when its process is gone: a generation run may hold the lock for minutes.
  m_file->setStaleLockTime(std::chrono::milliseconds::zero());
  m_held = m_file->tryLock(std::chrono::milliseconds::zero());
  if (!m_held && m_file->error() == QLockFile::LockFailedError) {
    if (waiting)
      waiting(QStringLiteral("%1: %2が使用中です。終わるのを待っています…")
                  .arg(projectPath, holderText(*m_file)));
    m_held = waitForLock(*m_file, wait);
  }
  if (m_held) return;
  if (m_file->error() == QLockFile::LockFailedError) {
    m_refused = true;
    m_error = Status::Error(
        StatusKind::Busy, projectPath,
        QStringLiteral("%1が %2 秒たっても使用を終えないため、変更しませんでした。その実行が"
                       "終わってからやり直してください（実行中のものがなければ、ロックファイル"
                       " %3 を削除してください）")
            .arg(holderText(*m_file))
            .arg(wait.count() / 1000.0)
            .arg(m_file->fileName()));
  } else {
    m_error = Status::Error(m_file->error() == QLockFile::PermissionError ? StatusKind::Permission
                                                                        : StatusKind::Other,
                            m_file->fileName(),
                            QStringLiteral("ロックファイルを作成できません"));
  }
}

ProjectLock::~ProjectLock() = default;  // QLockFile removes its file when it held it

FileVersion FileVersion::of(const QString& path) {
  FileVersion version;
  const std::optional<QByteArray> bytes = readFileBytes(path);
  if (!bytes) return version;
  version.exists = true;
  version.size = bytes->size();
  version.digest = qHashBits(bytes->constData(), size_t(bytes->size()));
  return version;
}

FileVersion readVersioned(const QString& path, const std::function<void()>& read) {
  constexpr int kLooks = 4;
  FileVersion before = FileVersion::of(path);
  for (int look = 1;; ++look) {
    read();
    const FileVersion after = FileVersion::of(path);
    // A file replaced again and again while it is read: the last look stands, and the next save
    // asks should that not be what was read.
    if (after == before || look == kLooks) return after;
    before = after;
  }
}

QString changedOnDiskQuestion(const QString& path) {
  return QStringLiteral(
             "%1 は、読み込んだ後にほかのプログラムが書き換えました。\r"
             "この内容で上書きしますか？（「いいえ」: ほかのプログラムが書いた内容をそのまま残します）")
      .arg(QDir::toNativeSeparators(path));
}

CheckedSave saveChecked(const QString& path, const Settings& settings, const FormFields& fields,
                        const ImageList& list, Prompt& prompt, const FileVersion* seen,
                        Overwrite overwrite, std::chrono::milliseconds wait) {
  CheckedSave result;
  const ProjectLock lock(path, wait);
  if (lock.refused()) {
    result.saved.outcome = SaveResult::Failed;
    result.saved.error = lock.error();
    return result;
  }
  const FileVersion now = FileVersion::of(path);
  result.version = now;
  AnswerYes yes;
  Prompt* question = overwrite == Overwrite::Ask ? &prompt : &yes;
  if (seen && now.exists && now != *seen) {
    if (!prompt.askYesNo(changedOnDiskQuestion(path))) {
      result.saved.outcome = SaveResult::Declined;
      return result;
    }
    question = &yes;
  }
  result.saved = SaveFile(path, settings, fields, list, *question);
  if (result.saved.outcome == SaveResult::Written) result.version = FileVersion::of(path);
  return result;
}

}  // namespace album
