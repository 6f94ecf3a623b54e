/*
 * Publishes a project's finished album to a remote host from the command line, with all messages
 * on standard error. Control runs straight down runPublishCommand: the project file is read, then
 * the destination, the choice about originals, the output folder and the credentials are settled,
 * and a failure in these steps ends the run with status 2 before a RemoteHost is built.
 * publishAlbum then does the transfer, asking through TerminalPrompt and reporting through a
 * callback that rewrites one progress line. Its report decides between status 0 and 1.
 */
#include "app/publish_command.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QTextStream>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/console_progress.h"
#include "imagelist/album_paths.h"
#include "imagelist/image_list.h"
#include "platform/file_system.h"
#include "publish/other_pages.h"
#include "publish/original_copies.h"
#include "publish/password_keyring.h"
#include "publish/publish_record.h"
#include "publish/publish_set.h"
#include "publish/publisher.h"
#include "publish/remote_host.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

using namespace album;

namespace {

// Questions (an unknown host key) are answered on the terminal when there is one to answer on;
// a script that pipes its input in gets No, so nothing unknown is ever trusted unasked.
class TerminalPrompt : public Prompt {
 public:
  explicit TerminalPrompt(bool canAsk) : m_canAsk(canAsk) {}
  void showMessage(const QString& text) override { printLine(stderr, text); }
  bool askYesNo(const QString& text) override {
    QString shown = text;
    // A bare carriage return would send the cursor back to the start of the line, so that later
    // text overwrote earlier; as a line break it keeps the whole question readable.
    shown.replace(u'\r', u'\n');
    std::fputs((shown + QStringLiteral("\n")).toUtf8().constData(), stderr);
    if (!m_canAsk) {
      printLine(stderr, QStringLiteral(" → いいえ（端末から実行すると答えられます）"));
      return false;
    }
    std::fputs("[y/N] ", stderr);
    std::fflush(stderr);
    std::string answer;
    std::getline(std::cin, answer);
    // The match is exact: a bare Enter, end of input or "Yes" all count as No.
    return answer == "y" || answer == "Y" || answer == "yes";
  }

 private:
  bool m_canAsk;
};

// The keyring may have to be started, or unlocked by the user in the session's own dialog.
constexpr int kKeyringWaitMs = 60000;

QString megabytes(qint64 bytes) { return QString::number(bytes / 1048576.0, 'f', 1); }

QString progressLine(const PublishProgress& p) {
  QString line = QStringLiteral("\r公開しています %1/%2 ファイル %3/%4 MB")
                     .arg(p.filesDone)
                     .arg(p.filesTotal)
                     .arg(megabytes(p.bytesDone), megabytes(p.bytesTotal));
  if (p.rate() > 0) line += QStringLiteral(" %1 MB/s").arg(megabytes(qint64(p.rate())));
  const qint64 left = p.remainingMs();
  // Rounded up, so the line shows 0 seconds only when nothing is left: 1 ms gives 1, 1000 ms gives
  // 1, 1001 ms gives 2. A negative remainingMs leaves the estimate out.
  if (left >= 0) line += QStringLiteral(" 残り %1 秒").arg((left + 999) / 1000);
  // The line is rewritten in place from its leading \r; the spaces blank out up to three
  // characters left over from a longer one.
  return line + QStringLiteral("   ");
}

// --originals, else the project's answer about originals with a place, else what the
// destination was saved with, else a new destination's choice.
std::optional<OriginalsSent> originalsOf(const CommandLine::PublishOptions& options,
                                         PlaceAnswer places, const SavedDestination& saved,
                                         const Destination& destination) {
  // An empty result is passed on rather than falling through to the project's answer, so a
  // mistyped word stops the command instead of silently choosing something else.
  if (!options.originals.isEmpty()) return originalsSentOfWord(options.originals);
  if (const std::optional<OriginalsSent> answered = originalsSentFor(places)) return answered;
  // The saved choice holds only for the destination it was saved with. The parsed forms are
  // compared, not the texts; a saved address that doesn't parse counts as a different destination
  // and gives Cleaned.
  const auto savedOne = Destination::parse(saved.address, nullptr);
  return savedOne && *savedOne == destination ? saved.originals : OriginalsSent::Cleaned;
}

int unusable(const QString& text) {
  printLine(stderr, text);
  return 2;
}

}  // namespace

int runPublishCommand(const CommandLine& command) {
  const CommandLine::PublishOptions& options = command.publish;
  const QString appFolder = ApplicationFolder();
  Settings settings;
  FormFields fields;
  ImageList list;
  const ReadResult read = ReadFile(command.project, settings, fields, list);
  if (!read.accepted)
    return unusable(command.project +
                    QStringLiteral(": 読み込めるのは frn.ini か拡張子 frn の設定ファイルだけです"));
  if (!read.opened) return unusable(read.error.message());

  const SavedDestination saved = savedDestination(command.project);
  const QString address = options.to.isEmpty() ? saved.address : options.to;
  if (address.isEmpty())
    return unusable(QStringLiteral("公開先がありません。--to で指定するか、ウィンドウの「公開…」で設定してください"));
  QString error;
  const std::optional<Destination> destination = Destination::parse(address, &error);
  if (!destination) return unusable(error);
  // Needs the parsed destination, which originalsOf compares with the saved one.
  const std::optional<OriginalsSent> originals = originalsOf(options, settings.answers.places, saved, *destination);
  if (!originals)
    return unusable(QStringLiteral("--originals は clean、as-taken か none です: %1")
                        .arg(options.originals));
  const AlbumPaths paths = AlbumPaths::of(appFolder, fields.outputFolder);
  if (paths.output.isEmpty()) return unusable(QStringLiteral("出力フォルダが指定されていません"));

  Credentials credentials;
  // The saved key file goes only with the saved address: once --to is given, a key is used only if
  // --identity names it, even when --to repeats that address.
  credentials.identityFile = options.identity.isEmpty() && options.to.isEmpty()
                                 ? saved.identityFile
                                 : options.identity;
  if (!credentials.identityFile.isEmpty() && !FileExists(credentials.identityFile))
    return unusable(QStringLiteral("鍵ファイルがありません: %1").arg(credentials.identityFile));
  // Why no password goes with the login, said only should the host refuse it: a key without a
  // passphrase needs none.
  QString noPassword;
  if (options.passwordStdin) {
    std::string line;
    std::getline(std::cin, line);
    // getline removes the \n but not the \r of a line ended the Windows way: "abc\r\n" must become
    // "abc", or the login would be tried with an extra character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    credentials.password = QString::fromStdString(line);
  } else {
    // noPassword stays empty when the keyring gives a password; the message after a refused login
    // relies on that.
    const KeyringAnswer kept = readPasswordAndWait(*destination, kKeyringWaitMs);
    credentials.password = kept.password;
    if (!kept.password.isEmpty())
      printLine(stderr, QStringLiteral("キーリングに保存されたパスワードを使います"));
    else
      noPassword = kept.available
                       ? QStringLiteral("キーリングに %1 のパスワードは保存されていません")
                             .arg(keyringAccount(*destination))
                       : kept.reason;
  }
  if (destination->protocol == Destination::Protocol::Ftp)
    printLine(stderr, QStringLiteral("警告: FTP は暗号化されません。パスワードもファイルもそのままネットワークを流れます"));

  const PublishSet set = collectPublishSet(paths.output, false, fields.header);
  if (!set.error.isEmpty()) return unusable(set.error);

  // With --password-stdin, standard input carries the password and can't answer questions.
  // Standard error must be a terminal too, because the questions are written there.
  TerminalPrompt prompt(!options.passwordStdin && isatty(STDIN_FILENO) && isatty(STDERR_FILENO));
  const QStringList otherPages = offerToSetAsideOtherPages(set, prompt, options.dryRun);
  // Nothing in this function sets it; the host and publishAlbum take a flag to watch, and here it
  // stays false.
  const std::atomic<bool> cancel{false};
  RemoteHost host(*destination, credentials, HostTrustFiles{}, prompt, cancel);
  PublishRecord record(destination->address(), command.project);
  PublishOptions publishOptions;
  publishOptions.dryRun = options.dryRun;
  publishOptions.removeUnused = options.removeUnused;
  publishOptions.askBeforeRemoving = false;  // --delete is the request; the report lists them
  publishOptions.originals = *originals;
  bool progressShown = false;
  QElapsedTimer sinceShown;
  const PublishReport report = publishAlbum(
      set, host, record, prompt, publishOptions,
      [&](const PublishProgress& p) {
        // A line a tenth of a second is enough to watch, and cheap for 2,000 small files.
        if (p.filesTotal == 0) return;
        // The first call is shown, then at most one per 100 ms, except that calls with filesDone
        // equal to filesTotal get through, so the line doesn't stop short of the full count.
        if (progressShown && sinceShown.isValid() && sinceShown.elapsed() < 100 &&
            p.filesDone != p.filesTotal)
          return;
        sinceShown.start();
        showProgress(progressLine(p).toUtf8());
        progressShown = true;
      },
      cancel);
  endProgress();
  for (const QString& line : report.lines(options.dryRun) + otherPages) printLine(stderr, line);
  // With --password-stdin the caller supplied the password, so advice about the keyring wouldn't
  // fit. Otherwise an empty noPassword means that a kept password was tried.
  if (report.stoppedBy == RemoteResult::Failure::LoginFailed && !options.passwordStdin)
    printLine(stderr, noPassword.isEmpty()
                          ? QStringLiteral("キーリングに保存されたパスワードは受け付けられませんでした。"
                                           "ウィンドウの「公開…」で新しいパスワードを入力してください")
                          : QStringLiteral("パスワードがありません（%1。--password-stdin も指定されていません）。"
                                           "ウィンドウの「公開…」で一度接続してキーリングに保存するか、"
                                           "--password-stdin で渡してください")
                                .arg(noPassword));
  return report.complete() ? 0 : 1;
}
