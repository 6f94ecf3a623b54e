#include "app/command_line.h"

#include <QCommandLineParser>
#include <QSet>

namespace {

const char kUsage[] =
    "Usage: fernlightpage [--generate PROJECT [--yes]] [--thumbnails PROJECT]\n"
    "                     [--add PROJECT FILE... [--yes]] [--help] [--version]\n"
    "       fernlightpage --publish PROJECT [--to URL] [--identity KEYFILE] [--password-stdin]\n"
    "                     [--dry-run] [--delete]\n"
    "  (no argument)        start the window\n"
    "  --generate PROJECT   write the pages of the project file PROJECT (*.frn or frn.ini);\n"
    "                       the current directory is the application folder\n"
    "  --yes                answer Yes to the question of --generate or --add\n"
    "  --thumbnails PROJECT make the missing or outdated thumbnails of the project's pictures\n"
    "  --add PROJECT FILE...  copy the picture files into the album's images folder and append\n"
    "                       them to the project's list; a picture of the same name with other\n"
    "                       bytes is never overwritten: with --yes the new one is added under a\n"
    "                       free name (\"DSC0001 (2).JPG\"), without it the terminal asks, and\n"
    "                       without a terminal it is left out\n"
    "  --publish PROJECT    send the project's album to its web host: only what changed\n"
    "  --to URL             sftp://user@host:port/folder, ftps://... (FTP over TLS) or ftp://...;\n"
    "                       without it, the destination saved in the window for this project\n"
    "  --identity KEYFILE   the SSH private key to log in with\n"
    "  --password-stdin     read the password (or the key's passphrase) from standard input\n"
    "  --dry-run            list what would be sent and removed, send nothing\n"
    "  --delete             remove files no longer in the album from the host\n"
    "  --help               print this text\n"
    "  --version            print the version\n"
    "The window also takes the toolkit's own options, such as -platform NAME or -style NAME.\n"
    "Exit status: 0 every page written (every picture added), 1 stopped at a check or a file\n"
    "not written (a picture not added),\n"
    "2 a bad command line or a project file that cannot be read.\n";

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
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};

}  // namespace

void printLine(std::FILE* stream, QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  const QByteArray bytes = text.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine result;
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
  parser.addOptions({generate, thumbnails, add, yes, help, version, publish, to, identity,
                     passwordStdin, dryRun, removeUnused});
  for (const char* name : kToolkitValueOptions)
    parser.addOption(QCommandLineOption(QLatin1String(name), {}, QStringLiteral("VALUE")));
  for (const char* name : kToolkitFlags) parser.addOption(QCommandLineOption(QLatin1String(name)));
  if (!parser.parse(arguments)) {
    result.error = parser.errorText();
    return result;
  }

  // Each option once, and only in the combinations of the usage.
  const QStringList given = parser.optionNames();
  const auto count = [&given](const QCommandLineOption& o) {
    return given.count(o.names().first());
  };
  const qsizetype publishExtras = count(to) + count(identity) + count(passwordStdin) +
                                  count(dryRun) + count(removeUnused);
  const qsizetype own = count(generate) + count(thumbnails) + count(add) + count(yes) +
                        count(help) + count(version) + count(publish) + publishExtras;
  const auto alone = [&](const QCommandLineOption& o) {
    return count(o) == 1 && given.size() == 1;
  };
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
  } else if (count(generate) == 1 && count(yes) <= 1 && given.size() == 1 + count(yes)) {
    result.action = CommandLine::Action::Generate;
    result.project = parser.value(generate);
    result.yes = count(yes) == 1;
  } else if (count(add) == 1 && count(yes) <= 1 && given.size() == 1 + count(yes)) {
    result.action = CommandLine::Action::Add;
    result.project = parser.value(add);
    result.yes = count(yes) == 1;
    result.files = parser.positionalArguments();
  } else if (count(publish) == 1 && given.size() == 1 + publishExtras &&
             publishExtras == QSet<QString>(given.begin(), given.end()).size() - 1) {
    result.action = CommandLine::Action::Publish;
    result.project = parser.value(publish);
    result.publish = {parser.value(to), parser.value(identity), count(passwordStdin) == 1,
                      count(dryRun) == 1, count(removeUnused) == 1};
  } else if (given.size() > own) {
    result.error = QStringLiteral("The toolkit's options are for the window only.");
  } else {
    result.error = QStringLiteral("These options do not go together.");
  }
  // Only --add takes files after its project.
  if (result.action != CommandLine::Action::Add && result.action != CommandLine::Action::Bad &&
      !parser.positionalArguments().isEmpty()) {
    result.action = CommandLine::Action::Bad;
    result.error =
        QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    return result;
  }
  if (result.action == CommandLine::Action::Add && result.files.isEmpty()) {
    result.action = CommandLine::Action::Bad;
    result.error = QStringLiteral("No picture file to add.");
    return result;
  }
  const bool needsProject = result.action == CommandLine::Action::Generate ||
                            result.action == CommandLine::Action::Thumbnails ||
                            result.action == CommandLine::Action::Add ||
                            result.action == CommandLine::Action::Publish;
  if (needsProject && result.project.isEmpty()) {
    result.action = CommandLine::Action::Bad;
    result.error = QStringLiteral("The project file is missing.");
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
  if (!command.error.isEmpty())
    printLine(stderr, QStringLiteral("fernlightpage: ") + command.error);
  std::fputs(kUsage, stderr);
  return 2;
}
