#include "app/add_command.h"

#include <unistd.h>

#include <QFileInfo>
#include <QTextStream>
#include <atomic>
#include <cstdio>

#include "app/project_input.h"
#include "imagelist/image_list.h"
#include "imagelist/list_commands.h"
#include "imagelist/list_procedures.h"
#include "imagelist/picture_import.h"
#include "imagelist/shared_pages.h"
#include "platform/file_system.h"
#include "settings/project_lock.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

using namespace album;

namespace {

// The namesake question: --yes answers it, a terminal is asked, a script gets No.
class NamesakePrompt : public Prompt {
 public:
  NamesakePrompt(bool yes, bool terminal) : m_yes(yes), m_terminal(terminal) {}
  void showMessage(const QString& text) override { printLine(stderr, text); }
  bool askYesNo(const QString& text) override {
    if (m_yes) {
      printLine(stderr, text + QStringLiteral(" → はい（--yes）"));
      return true;
    }
    if (!m_terminal) {
      printLine(stderr, text + QStringLiteral(
                                   " → いいえ（端末がありません。別の名前で追加するには --yes）"));
      return false;
    }
    QString question = text;
    // A carriage return printed raw would send the cursor back and let the rest overwrite the
    // start of the question.
    question.replace(u'\r', u' ');
    const QByteArray bytes = (question + QStringLiteral(" [y/N] ")).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    QTextStream in(stdin);
    // End of input gives a null string, which matches none of the answers below and so counts as
    // No.
    const QString answer = in.readLine().trimmed().toLower();
    return answer == u"y" || answer == u"yes" || answer == u"はい";
  }

 private:
  bool m_yes;
  bool m_terminal;
};

// The project is saved over itself: naming it on the command line is the Yes.
class SaveOverPrompt : public Prompt {
 public:
  void showMessage(const QString& text) override { printLine(stderr, text); }
  bool askYesNo(const QString&) override { return true; }
};

// Appends names to the project's list as the list stands on disk now: read again under the
// project's lock, so that another run that saved the project while the pictures were copied
// keeps what it saved. Returns the exit status so far: 0, or 1 when nothing was added.
int appendToProject(const QString& path, const QString& outputFolder, const QStringList& names) {
  const ProjectLock lock(path, ProjectLock::kWait,
                         [](const QString& waiting) { printLine(stderr, waiting); });
  if (lock.refused()) {
    printLine(stderr, lock.error().message());
    return 1;
  }
  ProjectInput project(path);
  if (!project.loaded) return 1;  // the reason is on standard error
  if (project.fields.outputFolder != outputFolder) {
    // The pictures went into the images folder of the album the project named before.
    printLine(stderr, path + QStringLiteral(": 画像をコピーしている間に出力先のフォルダが"
                                            "変わったため、リストに追加しませんでした"));
    return 1;
  }
  dropFilesOnList(project.list, names, project.settings);
  // Said before the pages are made: the run would write one over the other.
  QStringList listed;
  for (const QString& entry : project.list.entries()) listed << GetFN(entry);
  for (const QString& warning : sharedPageWarnings(listed, names)) printLine(stderr, warning);
  SaveOverPrompt overwrite;
  const SaveResult saved =
      SaveFile(path, project.settings, project.fields, project.list, overwrite);
  if (saved.outcome != SaveResult::Written) {
    printLine(stderr, saved.error.message());
    return 1;
  }
  for (const QString& carried : saved.carriedEntries)
    printLine(stderr, carried + QStringLiteral(" として保存しました (元の名前は一覧に書けません)"));
  return 0;
}

}  // namespace

int runAddCommand(const CommandLine& command) {
  const QString appFolder = ApplicationFolder();
  ProjectInput project(command.project);
  if (!project.loaded) return 2;
  QStringList sources;
  for (const QString& file : command.files) sources << QFileInfo(file).absoluteFilePath();
  const PictureImport import(AlbumPaths::of(appFolder, project.fields.outputFolder), sources);

  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  NamesakePrompt prompt(command.yes, terminal && ::isatty(STDIN_FILENO) != 0);
  const std::atomic<bool> cancel{false};
  bool progressShown = false;
  const ImportReport report = import.run(
      prompt,
      [&](int done, int total, const QString& name) {
        if (!terminal || name.isEmpty()) return;
        const QByteArray line = QStringLiteral("\r\x1b[K画像をコピーしています %1/%2 %3")
                                    .arg(done + 1)
                                    .arg(total)
                                    .arg(name)
                                    .toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        progressShown = true;
      },
      cancel);
  if (progressShown) std::fputs("\r\x1b[K", stderr);

  for (const QString& renamed : report.renamed)
    printLine(stderr, renamed + QStringLiteral(" として追加しました"));
  for (const QString& name : report.leftOut)
    printLine(stderr, name + QStringLiteral(": 同じ名前の別の画像があるため追加しませんでした"));
  const QString message = report.message();
  if (!message.isEmpty())
    for (const QString& line : message.split(u'\r')) printLine(stderr, line);

  if (!report.names.isEmpty()) {
    if (const int status =
            appendToProject(command.project, project.fields.outputFolder, report.names))
      return status;
  }
  QString summary = QStringLiteral("%1 件をリストに追加しました（コピー %2 件）")
                        .arg(report.names.size())
                        .arg(report.copied);
  if (!report.liveClips.isEmpty())
    summary += QStringLiteral("。Live Photo の動画 %1 件は写真のそばに置きました")
                   .arg(report.liveClips.size());
  printLine(stdout, summary);
  const bool everything =
      report.names.size() + report.liveClips.size() == command.files.size() &&
      !report.noAlbumFolder;
  return everything ? 0 : 1;
}
