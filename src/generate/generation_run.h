// The generation run behind "実行": the checks, the completion of the last row, one page per
// image, the index page, the list page and the project file. It lives in the album and
// reaches the user only through a Prompt, a Clock and a caption callback, so the window, the
// command line and the tests share it.
#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

#include "imagelist/image_list.h"
#include "platform/prompt.h"
#include "platform/status.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

namespace album {

// The time of day for the captions.
class Clock {
 public:
  virtual ~Clock() = default;
  // The time of day as text, "HH:mm:ss".
  virtual QString timeOfDay() = 0;
};

// The system's time of day.
class SystemClock : public Clock {
 public:
  QString timeOfDay() override;
};

struct RunReport {
  // Where the run ended: at its end, or at the check that stopped it before anything changed.
  enum class Stop {
    None,            // the run reached its end
    EmptyList,       // the list holds no entry; nothing was shown
    TemplateFolder,  // kFolderErrorMessage was shown
    OutputFolder,    // the output folder field is empty
    Header,          // the header is empty
    HeaderNotPlain,  // the header holds "/" or "\", or is "." or ".."
    HeaderTooLong,   // header + "-index.html" is longer than a file name can be
  };
  Stop stoppedAt = Stop::None;

  // Every file the run meant to write and could not, each with the reason. A template that
  // cannot be read, or a missing output folder, is listed once with what it cost. Unchanged
  // pages left as they were are no failure.
  QList<Status> failures;
  // The project file, when SaveFlag is 1 and the run reached that step. Declined (the overwrite
  // question answered No) is the user's choice, not a failure.
  std::optional<SaveResult> projectFile;

  QString startTime;  // empty when a check stopped the run
  QString endTime;
  int imagePages = 0;  // image pages the run wrote or found unchanged
  // Image pages made anew; the others were left unmade, their record (run_record.h) showing
  // that nothing they are made from changed and that their files are the ones written.
  int imagePagesMade = 0;
  // What the user should know that is no failure: the originals the pages link that carry a
  // place (位置情報), the originals option not understood. Said once per run.
  QStringList notes;
  // The project's remembered answers after the run: those it had, with what the user chose at
  // the run's questions (the places of the originals, the overwrite question's check box). The
  // project file the run saved keeps them; the window takes them over.
  ProjectAnswers answers;

  // The user stopped the run between two pages (RunControl::cancel): the pages before stand
  // whole, no later one, nor the index and list pages or the project file, was written.
  bool cancelled = false;
  int pagesToWrite = 0;  // the image pages, the index page and the list page

  bool reachedEnd() const { return stoppedAt == Stop::None; }
  // The run reached its end and wrote every file it meant to write.
  bool complete() const {
    return reachedEnd() && !cancelled && failures.isEmpty() &&
           !(projectFile && projectFile->outcome == SaveResult::Failed);
  }
  // Every failure, the project file's included, in the order they happened.
  QList<Status> allFailures() const;
};

// What a run off the window's thread reports as it goes, and how it is stopped.
struct RunControl {
  // The pages written (or found unchanged) of the pages to write, called from the thread that
  // writes them after every page, and once with nothing written before the first.
  std::function<void(int done, int total)> progress;
  // Read before each page is written: once set, the page under way is finished and nothing more
  // is written. Not owned; lives until the run has returned.
  const std::atomic<bool>* cancel = nullptr;
};

// Steps 1 to 4 alone: the checks in their order, the message of the first that fails shown
// through prompt. Changes nothing.
RunReport::Stop checkGeneration(const QString& appFolder, const Settings& settings,
                                const FormFields& fields, const ImageList& list, Prompt& prompt);

// Runs the generation: appFolder ends in "/", and a relative output folder is taken from it;
// the list is completed to full rows and stays so.
// Messages of the checks go to prompt.showMessage; the question about originals that carry a
// place (while the project has no answer) and the project file's overwrite question
// (run_project_save.h) to prompt.ask. setCaption receives the running caption and, at the end, the finished one;
// both are built on the first 18 characters of currentCaption. A run stopped at a check calls
// neither setCaption nor the clock, and changes no file and no entry. control, when given, hears
// of every page written and may stop the run between two pages; a cancelled run still takes its
// end time and shows the finished caption. The run reads list, settings and fields only from the
// calling thread (and threads of its own it joins before returning): given copies, it may run
// on any thread while the originals change. publicAddress is the album's address on the web
// (share_previews.h: publicAlbumAddress), "" when unknown: the pages carry share previews only
// with one.
RunReport runGeneration(const QString& appFolder, const Settings& settings,
                        const FormFields& fields, ImageList& list, Prompt& prompt, Clock& clock,
                        const std::function<void(const QString&)>& setCaption,
                        const QString& currentCaption, const RunControl& control = {},
                        const QString& publicAddress = {});

// One failure as a line for the user: "path: reason", a path of more than a few hundred
// characters shortened in its middle, a NUL shown as "\0".
QString displayLine(const Status& status);

// The failures of a finished run as one message for a message box (lines joined by "\r"), or
// "" when there is none. Long lists are cut with a line saying how many more there are.
QString failureMessage(const RunReport& report);
// What a cancelled run left, for the user ("" when the run was not cancelled).
QString cancelMessage(const RunReport& report);

// The messages of the checks.
extern const QString kNoFilePathMessage;  // "File Pathが指定されていません"
extern const QString kNoHeaderMessage;    // "Headerが指定されていません"
extern const QString kHeaderNotPlainMessage;
extern const QString kHeaderTooLongMessage;

}  // namespace album
