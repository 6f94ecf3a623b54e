#include "generate/generation_run.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>
#include <thread>
#include <vector>

#include "generate/album_survey.h"
#include "generate/captions.h"
#include "generate/clip_lengths.h"
#include "generate/generate_log.h"
#include "generate/image_page.h"
#include "generate/index_page.h"
#include "generate/list_page.h"
#include "generate/page_context.h"
#include "generate/page_file.h"
#include "generate/picture_tokens.h"
#include "generate/run_record.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "imagelist/live_photos.h"
#include "imagelist/picture_facts.h"
#include "imagelist/shared_pages.h"
#include "platform/file_system.h"
#include "platform/ordered_parallel.h"
#include "platform/path_names.h"
#include "settings/album_file_names.h"
#include "settings/originals_option.h"
#include "settings/run_project_save.h"
#include "settings/template_folder.h"

namespace album {

const QString kNoFilePathMessage = QStringLiteral("File Pathが指定されていません");
const QString kNoHeaderMessage = QStringLiteral("Headerが指定されていません");
const QString kHeaderNotPlainMessage = QStringLiteral(
    "Headerにフォルダの区切り（/ や \\）は使えません。「.」や「..」だけのHeaderも使えません。");

const QString kHeaderTooLongMessage = QStringLiteral(
    "Headerが長すぎます。Headerで始まるファイル名（Header-index.html など）を作れません。");

QString SystemClock::timeOfDay() {
  return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

QList<Status> RunReport::allFailures() const {
  QList<Status> all = failures;
  if (projectFile && projectFile->outcome == SaveResult::Failed) all << projectFile->error;
  return all;
}

namespace {

struct ImageRow {
  QString fileName;
  QString comment;
  QString liveClip;  // the clip kept beside a Live Photo's still (live_photos.h), or empty
};

// Steps 1 to 4: the checks, in their order. A failed check shows its message (the empty list
// none) and ends the run before anything changes.
RunReport::Stop check(const QString& appFolder, const Settings& settings, const FormFields& fields,
                      const ImageList& list, Prompt& prompt) {
  using Stop = RunReport::Stop;
  if (list.isEmpty()) return Stop::EmptyList;
  if (FolderCheck(appFolder, settings.TemplatePath).isEmpty()) {
    prompt.showMessage(kFolderErrorMessage);
    return Stop::TemplateFolder;
  }
  if (fields.outputFolder.isEmpty()) {
    prompt.showMessage(kNoFilePathMessage);
    return Stop::OutputFolder;
  }
  if (fields.header.isEmpty()) {
    prompt.showMessage(kNoHeaderMessage);
    return Stop::Header;
  }
  // The header names the index, list and project files: with a separator in it, or as "." or
  // "..", those would land outside the output folder.
  if (!isPlainFileName(fields.header)) {
    prompt.showMessage(kHeaderNotPlainMessage);
    return Stop::HeaderNotPlain;
  }
  // The index, list and project files all fail on a name the file system cannot hold, and the
  // image pages before them would carry the header in every token: say so before writing.
  if (QFile::encodeName(fields.header + indexPageSuffix()).size() > NAME_MAX) {
    prompt.showMessage(kHeaderTooLongMessage);
    return Stop::HeaderTooLong;
  }
  return Stop::None;
}

// The pictures' rows, each still with the clip the images folder keeps beside it.
std::vector<ImageRow> imageTable(const ImageList& list, const QString& images) {
  std::vector<ImageRow> rows;
  rows.reserve(list.count());
  QStringList names;
  for (const QString& entry : list.entries()) {
    QString fileName = GetFN(entry);
    if (isSpecialEntry(fileName)) continue;
    names << fileName;
    rows.push_back({std::move(fileName), GetComment(entry), {}});
  }
  const LivePhotos live = LivePhotos::inFolder(images, names);
  if (!live.isEmpty())
    for (ImageRow& row : rows) row.liveClip = live.clipOf(row.fileName);
  return rows;
}

// The entries whose pages share a name, each group with the one whose page remains: the
// pages are written in writeImagePages' order (rows 1 to N-2, 0, N-1), the last one stays.
// The run writes them all, as it always did, rather than refusing one: every neighbour's link
// still leads to a page, and the user learns which page was lost and why.
QStringList sharedPageNotes(const std::vector<ImageRow>& rows) {
  const int N = int(rows.size());
  QStringList names;
  QHash<QString, int> lastWritten;  // a name → the latest place among the writes of its rows
  for (int k = 0; k < N; ++k) {
    const QString& name = rows[size_t(k)].fileName;
    names << name;
    const int place = k == 0 ? N - 2 : k == N - 1 ? N - 1 : k - 1;
    lastWritten[name] = std::max(lastWritten.value(name, -1), place);
  }
  QStringList notes;
  for (const SharedPage& shared : sharedPages(names)) {
    QString kept = shared.entries.first();
    for (const QString& entry : shared.entries)
      if (lastWritten.value(entry) > lastWritten.value(kept)) kept = entry;
    notes << sharedPageNote(shared, kept);
  }
  return notes;
}

// Two images with one base name (IMG.jpg, IMG.png) share a page, on a file system that
// ignores case also IMG.jpg and img.png: the page written last must remain.
bool pagesShareNames(const std::vector<ImageRow>& rows) {
  QSet<QString> names;
  names.reserve(qsizetype(rows.size()));
  for (const ImageRow& row : rows) {
    const QString name = GetBaseName(row.fileName).toCaseFolded();
    if (names.contains(name)) return true;
    names.insert(name);
  }
  return false;
}

// Step 8: rows 1 to N-2, then row 0, then row N-1, each with its neighbours wrapping around.
// The order matters when two images share a base name: the page written last remains. The
// pages are made and compared with the disk on every core, a batch at a time, and written one
// by one in that order; with shared names each is made only after the one before it is
// written. While pages are being written (a first run), the comparing is left to the writing
// thread: a look-up of a missing name waits on the folder that the writes are changing, and
// costs more on another thread than on the one that holds it.
void writeImagePages(PageContext& context, const std::vector<ImageRow>& rows,
                     const QString& outputFolder, const AlbumSurvey& survey,
                     const RunRecord& earlier, const RunControl& control, RunReport& report) {
  const int N = int(rows.size());
  if (N == 0) return;
  const auto cancelled = [&] { return control.cancel && control.cancel->load(); };
  Status templateError;
  const CompiledTemplate* templ = context.templates.compiled(kImageTemplate, &templateError);
  if (!templ) {
    // Every image page would fail the same way: say it once, with what it cost.
    templateError.reason += QStringLiteral("（画像ページ %1 件を書き込めませんでした）").arg(N);
    report.failures << templateError;
    return;
  }
  const QString recordPath = RunRecord::pathFor(outputFolder);
  const QByteArray templDigest = templateDigest(templ->text());
  // With shared names the page left is the last one written: every one is made, as before.
  const bool sharedNames = pagesShareNames(rows);
  RunRecord record;
  record.pictures = survey.pictures();
  std::vector<RecordedPage> known(static_cast<size_t>(N));  // by place in order: its digest, once known
  std::atomic<int> pagesMade{0};
  std::vector<int> order;
  order.reserve(size_t(N));
  for (int k = 1; k <= N - 2; ++k) order.push_back(k);
  order.push_back(0);
  // With a single image, row N-1 is row 0 again, written just now with the same neighbours.
  if (N >= 2) order.push_back(N - 1);
  const PageValues& values = context.values;
  std::atomic<bool> writing{false};
  makeAndCommitInOrder(
      qsizetype(order.size()), !sharedNames,
      [&](qsizetype i) {
        // Once cancelled, the pages still to come are passed on unmade: the writing stops.
        if (cancelled())
          return PreparedPage{Status::Error(StatusKind::Cancelled, {}, {}), {}, {}, false, {}};
        const int k = order[size_t(i)];
        const ImageRow& row = rows[size_t(k)];
        const ImagePageEntry entry{
            rows[size_t((k + N - 1) % N)].fileName, rows[size_t((k + 1) % N)].fileName,
            row.fileName, k + 1, N, outputFolder, row.comment, row.liveClip, &survey};
        if (!isPlainFileName(row.fileName))
          return prepareImage(templ, values, entry, Comparison::Later);
        const std::vector<Replacement> steps = imagePageSteps(*templ, values, entry);
        RecordedPage& page = known[size_t(i)];
        page.digest = pageDigest(templDigest, steps);
        const QString name = imagePageName(row.fileName);
        const auto was = earlier.pages.constFind(name);
        if (!sharedNames && was != earlier.pages.cend() && was->digest == page.digest) {
          const std::optional<FileIdentity> onDisk =
              fileIdentity(outputFilePath(outputFolder, name));
          if (onDisk && *onDisk == was->identity) {
            page.identity = *onDisk;
            return PreparedPage{{}, outputFilePath(outputFolder, name), {}, true, OnDisk::Same};
          }
        }
        pagesMade.fetch_add(1, std::memory_order_relaxed);
        return prepareImage(*templ, entry, steps, Comparison::Later);
      },
      [&](std::span<PreparedPage> made) {
        if (!writing.load(std::memory_order_relaxed)) comparePrepared(made);
      },
      [&](qsizetype i, PreparedPage page) {
        if (report.cancelled || cancelled()) {
          report.cancelled = true;
          return;
        }
        // Compared here when it was made while pages were being written; once the pages are
        // found the same again, the making threads take the comparing back.
        comparePrepared(std::span(&page, 1), Batching::OneByOne);
        writing.store(page.refusal.ok && page.found != OnDisk::Same, std::memory_order_relaxed);
        const Status status = writePrepared(page);
        if (status.ok)
          ++report.imagePages;
        else
          report.failures << status;
        RecordedPage& recorded = known[size_t(i)];
        if (status.ok && !recorded.digest.isEmpty()) {
          // A page written or found the same is recorded as its file is now.
          if (recorded.identity == FileIdentity{})
            recorded.identity = fileIdentity(page.path).value_or(FileIdentity{});
          if (recorded.identity != FileIdentity{})
            record.pages.insert(GetFileName(page.path), recorded);
        }
        if (control.progress) control.progress(int(i) + 1, report.pagesToWrite);
      });
  report.imagePagesMade = pagesMade.load();
  // The pages a cancel left unreached keep what was known of them.
  for (auto it = earlier.pages.cbegin(); it != earlier.pages.cend(); ++it)
    if (!record.pages.contains(it.key()) && report.cancelled) record.pages.insert(it.key(), *it);
  if (recordPath.isEmpty() || (record.pages == earlier.pages && survey.headersRead() == 0 &&
                               record.pictures.size() == earlier.pictures.size()))
    return;
  // Only a help to the next run: one that cannot be written costs that run the work again.
  if (const Status s = record.save(recordPath); !s.ok)
    qCWarning(lcGenerate).noquote() << "run record not written:" << s.message();
}

// Whether the run is to ask about originals that carry a place: the project has no answer yet
// and the pages would link the originals.
bool asksAboutPlaces(const Settings& settings, const QString& templateFolder) {
  return settings.answers.places == PlaceAnswer::Ask &&
         pagesLinkOriginals(templateFolder, PlaceAnswer::Ask);
}

// What the run does with originals that carry a place: the project's answer, or, when it is to
// ask and some picture of withPlaceOf carries one, the answer to the question (then remembered
// in answers). Shown the question and choosing nothing, the user is not warned again at the end.
PlaceAnswer placesOfRun(const Settings& settings, bool ask,
                        const std::function<QStringList()>& withPlaceOf, Prompt& prompt,
                        ProjectAnswers& answers) {
  if (!ask) return settings.answers.places;
  const QStringList withPlace = withPlaceOf();
  if (withPlace.isEmpty()) return PlaceAnswer::AsTaken;
  answers.places = askAboutPlaces(prompt, withPlace);
  return answers.places == PlaceAnswer::Ask ? PlaceAnswer::AsTaken : answers.places;
}

}  // namespace

RunReport::Stop checkGeneration(const QString& appFolder, const Settings& settings,
                                const FormFields& fields, const ImageList& list, Prompt& prompt) {
  return check(appFolder, settings, fields, list, prompt);
}

RunReport runGeneration(const QString& appFolder, const Settings& settings,
                        const FormFields& fields, ImageList& list, Prompt& prompt, Clock& clock,
                        const std::function<void(const QString&)>& setCaption,
                        const QString& currentCaption, const RunControl& control,
                        const QString& publicAddress) {
  RunReport report;
  report.answers = settings.answers;
  report.stoppedAt = check(appFolder, settings, fields, list, prompt);
  if (!report.reachedEnd()) return report;

  report.startTime = clock.timeOfDay();
  if (setCaption) setCaption(runningCaption(currentCaption, report.startTime));

  DummyControl(list, settings.rowWidth());
  const QString outputFolder = outputFolderPath(appFolder, fields.outputFolder);
  const std::vector<ImageRow> rows =
      imageTable(list, AlbumPaths::ofOutputFolder(outputFolder).images());
  report.pagesToWrite = int(rows.size()) + 2;
  const auto progress = [&](int done) {
    if (control.progress) control.progress(done, report.pagesToWrite);
  };
  progress(0);

  // The templates come from the folder the check just validated, each read once for the run.
  const QString templateFolder = templateFolderPath(appFolder, settings.TemplatePath);
  PageContext context{TemplateSet(templateFolder), PageValues::from(settings, fields)};
  context.values.publicAddress = publicAddress;
  // A NUL cuts a path short at the system's edge: "html\0/../elsewhere" would be taken for
  // "html" by the check and fail at every write, so such a folder counts as missing.
  if (outputFolder.contains(QChar(0)) || !FolderExists(outputFolder)) {
    // The output folder is the user's to make; the run does not create it, but says so once
    // instead of once per file.
    report.failures << Status::Error(
        StatusKind::NotFound, outputFolder,
        QStringLiteral("出力先のフォルダがありません。ページも設定ファイルも書き込んでいません"));
  } else {
    QStringList pictures;
    for (const ImageRow& row : rows) pictures << row.fileName;
    const AlbumPaths paths = AlbumPaths::ofOutputFolder(outputFolder);
    const QString images = paths.images();
    // The files the pages name, each looked up once for the run, and the pictures' facts, read
    // once for the pages and the place question alike; the facts and pages of the run before
    // taken where they still hold.
    const RunRecord earlier = RunRecord::load(RunRecord::pathFor(outputFolder));
    Status unread;  // said by writeImagePages, once for every page
    const CompiledTemplate* imageTemplate = context.templates.compiled(kImageTemplate, &unread);
    const bool askPlaces = asksAboutPlaces(settings, templateFolder);
    const AlbumSurvey survey(
        paths, pictures, askPlaces || (imageTemplate && usesPictureTokens(imageTemplate->text())),
        earlier.pictures);
    std::optional<QStringList> withPlace;
    const auto placed = [&] {
      if (!withPlace) withPlace = survey.picturesWithPlace(pictures);
      return *withPlace;
    };
    // Asked before the pages are written, so that an answer that keeps the originals back
    // already holds for this run's pages.
    const PlaceAnswer places = placesOfRun(settings, askPlaces, placed, prompt, report.answers);
    context.values.linkOriginals = pagesLinkOriginals(templateFolder, places);
    // The list page depends on the list and the values alone, not on what is on the disk: it is
    // built beside the image pages, from templates of its own, and compared and written in its
    // turn after the index page, as before.
    ListPageBytes listPage;
    std::thread listBuilder([&] {
      PageContext own{TemplateSet(templateFolderPath(appFolder, settings.TemplatePath)),
                      context.values};
      ListPageEntries entries(list);
      entries.clipSeconds = clipLengths(outputFolder, entries.entries);
      listPage = listPageBytes(own, settings.rowWidth(), entries);
    });
    writeImagePages(context, rows, outputFolder, survey, earlier, control, report);
    listBuilder.join();
    // The last point at which a cancel stops the run: the index and list pages go together.
    if (control.cancel && control.cancel->load()) report.cancelled = true;
    if (!report.cancelled) {
      if (Status s = MakeIndex(context, outputFolder, list); !s.ok) report.failures << s;
      progress(report.pagesToWrite - 1);
      if (!listPage.error.ok)
        report.failures << listPage.error;
      else if (Status s = writePageBytes(outputFolder, context.values.header + kListPageSuffix,
                                         std::move(listPage.bytes));
               !s.ok)
        report.failures << s;
      progress(report.pagesToWrite);
      report.notes = originalsNotes(templateFolder, images, pictures, places, placed);
      report.notes << sharedPageNotes(rows);
      if (settings.saveOnExecute()) {
        Settings saved = settings;
        saved.answers = report.answers;
        report.projectFile =
            saveRunProject(outputFilePath(outputFolder, projectFileName(fields.header)), saved,
                           fields, list, prompt);
        report.answers = saved.answers;
      }
    }
  }

  // In the form the user is shown, a huge path shortened in its middle.
  for (const Status& failure : report.allFailures())
    qCWarning(lcGenerate).noquote() << "not written:" << displayLine(failure) << '('
                                    << kindName(failure.kind) << ')';
  report.endTime = clock.timeOfDay();
  if (setCaption)
    setCaption(
        finishedCaption(currentCaption, report.startTime, report.endTime, settings.TemplatePath));
  return report;
}

QString displayLine(const Status& status) {
  constexpr qsizetype kLongest = 600;
  constexpr qsizetype kKept = 280;
  QString text = status.message();
  text.replace(QChar(0), QStringLiteral("\\0"));
  if (text.size() <= kLongest) return text;
  // A path from a damaged project file can be megabytes long: keep both ends, which tell the
  // folder and the file, and say how much was left out.
  return text.left(kKept) + QStringLiteral("…（%1 文字省略）…").arg(text.size() - 2 * kKept) +
         text.right(kKept);
}

QString cancelMessage(const RunReport& report) {
  if (!report.cancelled) return {};
  return QStringLiteral(
             "実行をキャンセルしました。画像ページ %1 / %2 件を書き込みました"
             "（インデックスページ、リストページ、設定ファイルは書き込んでいません）。")
      .arg(report.imagePages)
      .arg(report.pagesToWrite - 2);
}

QString failureMessage(const RunReport& report) {
  const QList<Status> all = report.allFailures();
  if (all.isEmpty()) return {};
  constexpr int kShown = 20;
  QStringList lines;
  lines << QStringLiteral("次のファイルを書き込めませんでした。");
  for (int i = 0; i < all.size() && i < kShown; ++i) lines << displayLine(all[i]);
  if (all.size() > kShown) lines << QStringLiteral("ほか %1 件").arg(all.size() - kShown);
  return lines.join(u'\r');
}

}  // namespace album
