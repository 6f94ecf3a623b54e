// The command line: --help, --version, --generate PROJECT [--yes], --thumbnails PROJECT,
// --add PROJECT FILE… [--yes], or the window with the toolkit's own options (-platform NAME, -style NAME …). Scripts of our users
// rely on its arguments, its exit statuses and what it prints, so those are fixed here.
//
//   fernlightpage --generate PROJECT [--yes] [--public-address URL]
//     The current directory is the application folder. The state starts as the window's does
//     before it reads a settings file, then PROJECT is read (ReadFile) and the generation run
//     goes as "実行" does it. What the window would show in message boxes goes to standard
//     error, one message a line, in UTF-8; the final caption goes to standard output. The
//     overwrite question of the project file is answered No unless --yes is given. The window
//     position and size read from PROJECT pass unchanged into the project file the run saves.
//     --public-address gives the album's web address the pages' share previews are written
//     with (empty: none); without it, the one saved with PROJECT's publish destination.
//   fernlightpage --add PROJECT FILE… [--yes]
//     Copies the files into the images folder of PROJECT's album and appends the names that
//     arrived to its list as a drop on the list does, then saves PROJECT (add_command.h).
//   fernlightpage --publish PROJECT [--to URL] [--identity KEYFILE] [--password-stdin]
//                 [--dry-run] [--delete] [--originals clean|as-taken|none]
//     Sends the project's album to its web host (app/publish_command.h): 0 everything arrived,
//     1 something did not (listed with the reasons on standard error), 2 unusable settings.
//   fernlightpage --help
//     The usage, on standard output.
//   fernlightpage --version
//     "fernlightpage" and the version, on standard output.
//   fernlightpage [toolkit options]
//     The window; the toolkit takes its own options (QGuiApplication, QApplication) itself.
#pragma once

#include <QStringList>
#include <cstdio>
#include <optional>

// What the arguments (the program's name first) ask for.
struct CommandLine {
  enum class Action { Window, Help, Version, Generate, Thumbnails, Add, Publish, Bad };
  Action action = Action::Bad;
  QString project;    // of --generate, --thumbnails, --add and --publish
  QStringList files;  // the pictures of --add, as given
  bool yes = false;   // --yes of --generate and --add
  // --public-address of --generate as given ("" for none), checked by the run's command;
  // nothing when not given.
  std::optional<QString> publicAddress;
  struct PublishOptions {
    QString to;        // the destination's address; empty: the one saved for the project
    QString identity;  // an SSH key file
    bool passwordStdin = false;
    bool dryRun = false;
    bool removeUnused = false;  // --delete
    // --originals: "clean", "as-taken" or "none"; empty: what the destination was saved with
    // (a new destination: clean)
    QString originals;
  } publish;
  QString platform;  // the toolkit's -platform for the window, empty when not given
  QString error;     // why a bad command line is bad, one line
};
CommandLine parseCommandLine(const QStringList& arguments);

// Answers the command lines that need no album: --help and --version on standard output (exit
// status 0), a bad command line with its reason and the usage on standard error (2).
int answerCommandLine(const CommandLine& command);

// The message for a file whose name a project file may have but which holds none (a picture
// named *.frn): it cannot be read as one.
QString notAProjectFile(const QString& path);

// One message a line, in UTF-8 whatever the locale says.
void printLine(std::FILE* stream, QString text);
