/*
 * Turns the argument list into one CommandLine and prints the answers that need no album.
 * parseCommandLine registers the program's options and the toolkit's with one parser, counts how
 * often the program's own were given, accepts a combination only when the counts add up, then
 * checks leftover words and the project name. The result starts out as Bad, so a path that sets
 * only the error refuses the command line. answerCommandLine prints the help, the version or the
 * refusal and returns the exit status.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QSet>

namespace {

// Printed as it stands, on standard output for --help and on standard error after a refusal.
// Nothing is derived from it: parseCommandLine registers its options separately, so a new option
// has to be entered in both places.
const char kUsage[] =
    "使い方: fernlightpage [--generate PROJECT [--yes] [--public-address URL]]\n"
    "                     [--thumbnails PROJECT]\n"
    "                     [--add PROJECT FILE... [--yes]] [--help] [--version]\n"
    "       fernlightpage --publish PROJECT [--to URL] [--identity KEYFILE] [--password-stdin]\n"
    "                     [--dry-run] [--delete] [--originals clean|as-taken|none]\n"
    "  （引数なし）         ウィンドウを開きます\n"
    "  --generate PROJECT   プロジェクトファイル PROJECT（*.frn か frn.ini）のページを書き出します。\n"
    "                       今いるフォルダがアプリケーションフォルダです\n"
    "  --yes                --generate と --add の問いに「はい」と答えます\n"
    "  --public-address URL アルバムのフォルダの Web でのアドレス（https://example.jp/album/）。\n"
    "                       ページに共有プレビュー（OGP）を書き込みます。なければ、このプロ\n"
    "                       ジェクトにウィンドウで保存した公開アドレス。空なら書き込みません\n"
    "  --thumbnails PROJECT プロジェクトの画像のうち、ないか古いサムネイルを作ります\n"
    "  --add PROJECT FILE...  画像ファイルをアルバムの images フォルダにコピーし、プロジェクトの\n"
    "                       リストに加えます。同じ名前で中身の違う画像は上書きしません: --yes\n"
    "                       なら空いた名前（\"DSC0001 (2).JPG\"）で加え、なければ端末で尋ね、\n"
    "                       端末がなければ加えません\n"
    "  --publish PROJECT    プロジェクトのアルバムをウェブサーバーに送ります（変わったものだけ）\n"
    "  --to URL             sftp://user@host:port/folder、ftps://...（FTP over TLS）か ftp://...。\n"
    "                       なければ、このプロジェクトにウィンドウで保存した送り先\n"
    "  --identity KEYFILE   ログインに使う SSH の秘密鍵\n"
    "  --password-stdin     パスワード（か鍵のパスフレーズ）を標準入力から読みます。\n"
    "                       なければ、ウィンドウがキーリングに保存したパスワード\n"
    "  --dry-run            送るものと消すものを示すだけで、何も送りません\n"
    "  --delete             アルバムにもうないファイルをサーバーから消します\n"
    "  --originals HOW      元の写真の送り方: clean 位置情報・シリアル番号・所有者・作者・\n"
    "                       メーカーノート・埋め込みプレビューを除いたコピー（新しい送り先の\n"
    "                       既定）、as-taken そのまま（位置情報があれば尋ねます）、none 送らない\n"
    "  --help               この説明を表示します\n"
    "  --version            版を表示します\n"
    "ウィンドウはツールキットのオプション（-platform NAME、-style NAME など）も受け付けます。\n"
    "終了コード: 0 すべてのページを書き出した（すべての画像を加えた）、1 チェックで止まったか\n"
    "書けないファイルがあった（加えられない画像があった）、\n"
    "2 コマンドラインの誤りか、読み込めないプロジェクトファイル。\n";

// The toolkit's own options (QGuiApplication, QApplication and the X11 platform), which the
// window's application object takes out of the arguments itself. They are known here only so
// that they reach it instead of being refused.
const char* const kToolkitValueOptions[] = {"platform",
                                            "platformpluginpath",
                                            "platformtheme",
                                            "plugin",
                                            "qwindowgeometry",
                                            "geometry",
                                            "qwindowtitle",
                                            "title",
                                            "qwindowicon",
                                            "icon",
                                            "session",
                                            "display",
                                            "name",
                                            "style",
                                            "stylesheet",
                                            "qmljsdebugger"};
// These take no value. The table a name stands in matters: a flag listed among the value options
// would swallow the argument after it, and a value option listed here would leave its value behind
// as a positional argument, which is then refused as extra.
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};

}  // namespace

QString notAProjectFile(const QString& path) {
  return QStringLiteral(
             "%1: プロジェクトファイルとして読み込めません（設定の行が一つもありません）")
      .arg(path);
}

void printLine(std::FILE* stream, QString text) {
  // The pair goes first, so that "a\r\nb" becomes "a b" with one space; replacing the single
  // characters first would leave two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  const QByteArray bytes = text.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  // Flushed at once, so that lines sent to standard output and standard error come out in the
  // order they were written, even into a pipe or a file.
  std::fflush(stream);
}

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine result;
  // The first argument is the program's name, so a size of 1 means nothing was asked for. Past
  // this point arguments.last() and arguments.mid(1) have something to work on.
  if (arguments.size() <= 1) {
    result.action = CommandLine::Action::Window;
    return result;
  }
  QCommandLineParser parser;
  // "-platform" as the toolkit spells it, and "--platform" as it also takes it.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption generate(QStringLiteral("generate"), {}, QStringLiteral("PROJECT"));
  const QCommandLineOption thumbnails(QStringLiteral("thumbnails"), {}, QStringLiteral("PROJECT"));
  const QCommandLineOption add(QStringLiteral("add"), {}, QStringLiteral("PROJECT"));
  const QCommandLineOption yes(QStringLiteral("yes"));
  const QCommandLineOption help(QStringLiteral("help"));
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption publish(QStringLiteral("publish"), {}, QStringLiteral("PROJECT"));
  const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("URL"));
  const QCommandLineOption identity(QStringLiteral("identity"), {}, QStringLiteral("KEYFILE"));
  const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"));
  const QCommandLineOption dryRun(QStringLiteral("dry-run"));
  const QCommandLineOption removeUnused(QStringLiteral("delete"));
  const QCommandLineOption originals(QStringLiteral("originals"), {}, QStringLiteral("HOW"));
  const QCommandLineOption publicAddress(QStringLiteral("public-address"), {},
                                         QStringLiteral("URL"));
  parser.addOptions({generate, thumbnails, add, yes, help, version, publish, to, identity,
                     passwordStdin, dryRun, removeUnused, originals, publicAddress});
  for (const char* name : kToolkitValueOptions)
    parser.addOption(QCommandLineOption(QLatin1String(name), {}, QStringLiteral("VALUE")));
  for (const char* name : kToolkitFlags) parser.addOption(QCommandLineOption(QLatin1String(name)));
  // parse() only reports a failure; process() would print its own text and end the program. On
  // failure the action is still Bad, so setting the error is enough.
  if (!parser.parse(arguments)) {
    // The parser's own text is English; it fails on an unknown option or on a value missing
    // after the last option, whose name its text quotes.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
      // Named as it was typed ("-x", "--x=1" shows as "--x").
      QString typed = QStringLiteral("--") + unknown.first();
      // The parser gives the name without its dashes, so the arguments are searched for the
      // spelling. For "-x=1" the part before "=" is "-x", which without its one dash equals "x",
      // and "-x" is shown. When nothing matches, the "--" form set above stands.
      for (const QString& argument : arguments.mid(1)) {
        const QString name = argument.section(u'=', 0, 0);
        if (name.startsWith(u'-') &&
            QStringView(name).mid(name.startsWith(u"--") ? 2 : 1) == unknown.first())
          typed = name;
      }
      result.error = QStringLiteral("知らないオプションです: %1").arg(typed);
    } else {
      const QString text = parser.errorText();
      // Takes what stands between the first and the last apostrophe: with them at 20 and 25, the 4
      // characters from 21 on, such as "--to". Without two apostrophes the last argument is named
      // instead.
      const qsizetype open = text.indexOf(u'\'');
      const qsizetype close = text.lastIndexOf(u'\'');
      const QString option =
          open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : arguments.last();
      result.error = QStringLiteral("%1 のあとに値がありません").arg(option);
    }
    return result;
  }

  // Each option once, and only in the combinations of the usage.
  const QStringList given = parser.optionNames();
  // optionNames() lists a name once for each time it was given, so "--yes --yes" counts 2. Looking
  // up only the first name is enough because these options have one name each.
  const auto count = [&given](const QCommandLineOption& o) {
    return given.count(o.names().first());
  };
  const qsizetype publishExtras = count(to) + count(identity) + count(passwordStdin) +
                                  count(dryRun) + count(removeUnused) + count(originals);
  // Counts only the program's own options, repeats included. given also holds the toolkit's, so
  // given.size() - own is the number of toolkit options.
  const qsizetype own = count(generate) + count(thumbnails) + count(add) + count(yes) +
                        count(help) + count(version) + count(publish) + publishExtras +
                        count(publicAddress);
  const auto alone = [&](const QCommandLineOption& o) {
    return count(o) == 1 && given.size() == 1;
  };
  // Words without any option come here too: a lone "photo.jpg" is taken for the window first and
  // refused as an extra argument further down.
  if (own == 0) {
    result.action = CommandLine::Action::Window;
    // The toolkit takes "-platform NAME" (or "--platform NAME"), not "-platform=NAME".
    if (arguments.contains(u"-platform") || arguments.contains(u"--platform"))
      result.platform = parser.value(QStringLiteral("platform"));
  } else if (alone(help)) {
    result.action = CommandLine::Action::Help;
  } else if (alone(version)) {
    result.action = CommandLine::Action::Version;
  } else if (alone(thumbnails)) {
    result.action = CommandLine::Action::Thumbnails;
    result.project = parser.value(thumbnails);
  } else if (count(generate) == 1 && count(yes) <= 1 && count(publicAddress) <= 1 &&
             given.size() == 1 + count(yes) + count(publicAddress)) {
    // The sum in the condition leaves no room for other options: "--generate P --yes --dry-run"
    // gives 3 names against 1 + 1 + 0, and is refused.
    result.action = CommandLine::Action::Generate;
    result.project = parser.value(generate);
    result.yes = count(yes) == 1;
    // value() returns an empty string both for an empty address and for a missing option, so the
    // field is set only when the option was given; the two mean different things to the run.
    if (count(publicAddress) == 1) result.publicAddress = parser.value(publicAddress);
  } else if (count(add) == 1 && count(yes) <= 1 && given.size() == 1 + count(yes)) {
    result.action = CommandLine::Action::Add;
    result.project = parser.value(add);
    result.yes = count(yes) == 1;
    result.files = parser.positionalArguments();
  } else if (count(publish) == 1 && given.size() == 1 + publishExtras &&
             publishExtras == QSet<QString>(given.begin(), given.end()).size() - 1) {
    // The size of the set catches repeats. With "--publish P --to A --to B" there are 3 names and
    // 2 extras, which passes the first sum, but only 2 different names, and 2 - 1 is not 2.
    result.action = CommandLine::Action::Publish;
    result.project = parser.value(publish);
    // Filled by position, so the order must follow the fields of PublishOptions. The texts are
    // passed on unchecked, the word after --originals among them.
    result.publish = {parser.value(to), parser.value(identity), count(passwordStdin) == 1,
                      count(dryRun) == 1, count(removeUnused) == 1, parser.value(originals)};
  } else if (given.size() > own) {
    // More names than own ones means a toolkit option was mixed in: "--help -style X" gives 2
    // against 1. Otherwise, as with "--help --version", the program's own options clash or repeat.
    result.error = QStringLiteral("ツールキットのオプションはウィンドウを開くときだけのものです");
  } else {
    result.error = QStringLiteral("これらのオプションは一緒には使えません");
  }
  // Only --add takes files after its project.
  if (result.action != CommandLine::Action::Add && result.action != CommandLine::Action::Bad &&
      !parser.positionalArguments().isEmpty()) {
    // A combination accepted above is withdrawn here, while fields such as project stay filled, so
    // callers must look at the action first. A command line that is already Bad is passed over and
    // keeps its first error.
    result.action = CommandLine::Action::Bad;
    result.error =
        QStringLiteral("余分な引数です: %1").arg(parser.positionalArguments().first());
    return result;
  }
  if (result.action == CommandLine::Action::Add && result.files.isEmpty()) {
    result.action = CommandLine::Action::Bad;
    result.error = QStringLiteral("加える画像ファイルがありません");
    return result;
  }
  const bool needsProject = result.action == CommandLine::Action::Generate ||
                            result.action == CommandLine::Action::Thumbnails ||
                            result.action == CommandLine::Action::Add ||
                            result.action == CommandLine::Action::Publish;
  // The parser accepts an empty value, as in --generate "", so the name is checked here.
  if (needsProject && result.project.isEmpty()) {
    result.action = CommandLine::Action::Bad;
    result.error = QStringLiteral("プロジェクトファイルの名前がありません");
  }
  return result;
}

int answerCommandLine(const CommandLine& command) {
  if (command.action == CommandLine::Action::Help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command.action == CommandLine::Action::Version) {
    std::fputs("fernlightpage " FERN_VERSION "\n", stdout);
    return 0;
  }
  // Whatever is neither help nor version ends here with status 2. A request for the window carries
  // no error text, so it gets the usage alone.
  if (!command.error.isEmpty())
    printLine(stderr, QStringLiteral("fernlightpage: ") + command.error);
  std::fputs(kUsage, stderr);
  return 2;
}
