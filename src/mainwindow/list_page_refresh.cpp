#include "mainwindow/list_page_refresh.h"

#include <sys/stat.h>

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent>

#include "generate/list_page.h"
#include "generate/template_set.h"
#include "imagelist/album_paths.h"
#include "imagelist/image_list.h"
#include "settings/album_file_names.h"
#include "platform/path_names.h"
#include "settings/template_folder.h"

namespace {

// The file's identity and age: a page replaced atomically is a new file.
ListPageRefresh::FileIdentity identity(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

struct Written {
  album::Status error;
  ListPageRefresh::FileIdentity page;
  ListPageRefresh::Inputs inputs;
  std::optional<ListPageRefresh::OwnPage> ownPage;
};

ListPageRefresh::Inputs inputsOf(const ListPageRefresh::Request& request, const QString& page) {
  ListPageRefresh::Inputs inputs{page,
                                 request.settings.rowWidth(),
                                 album::PageValues::from(request.settings, request.fields),
                                 request.entries,
                                 request.pageCount,
                                 {}};
  const album::TemplateSet templates(
      album::templateFolderPath(request.appFolder, request.settings.TemplatePath));
  for (size_t i = 0; i < inputs.pieces.size(); ++i)
    inputs.pieces[i] = identity(templates.pathOf(*album::listPagePieces()[i]));
  return inputs;
}

// After a page was written whole: the page made before under another name goes, if it is still
// the one this refresh left and no generation run made an album of its header; the page just
// written is this refresh's own when it made it where there was none.
std::optional<ListPageRefresh::OwnPage> takeOver(
    const std::optional<ListPageRefresh::OwnPage>& own, const QString& page,
    const QString& indexPage, bool pageStoodThere) {
  const ListPageRefresh::FileIdentity now = identity(page);
  if (own && own->page == page) return ListPageRefresh::OwnPage{page, indexPage, now};
  if (own && identity(own->page) == own->left && !QFile::exists(own->indexPage))
    QFile::remove(own->page);
  if (pageStoodThere) return std::nullopt;
  return ListPageRefresh::OwnPage{page, indexPage, now};
}

}  // namespace

using namespace album;

ListPageRefresh::ListPageRefresh(QObject* parent) : QObject(parent) { m_pool.setMaxThreadCount(1); }

ListPageRefresh::~ListPageRefresh() { m_pool.waitForDone(); }

void ListPageRefresh::request(Request request) {
  if (m_running) {
    m_pending = std::move(request);
    return;
  }
  start(std::move(request));
}

void ListPageRefresh::start(Request request) {
  m_running = true;
  auto* watcher = new QFutureWatcher<Written>(this);
  connect(watcher, &QFutureWatcher<Written>::finished, this,
          [this, watcher, address = request.address, reloadOnly = request.reloadOnly] {
            watcher->deleteLater();
            m_running = false;
            // Taken whatever follows: the page on disk is this one now.
            m_ownPage = watcher->result().ownPage;
            if (m_pending) {
              // A newer click came while this page was written: its page is the one to show.
              Request next = std::move(*m_pending);
              m_pending.reset();
              start(std::move(next));
              return;
            }
            const Written written = watcher->result();
            // The same file as the one the last refresh left: whatever showed that one shows
            // this page already, unless the writer failed and left something else.
            const bool unchanged =
                written.error.ok && written.page.exists() && written.page == m_lastPage;
            m_lastPage = written.page;
            m_lastInputs = written.error.ok ? std::optional<Inputs>(written.inputs) : std::nullopt;
            emit ready(address, reloadOnly, written.error, unchanged);
          });
  watcher->setFuture(QtConcurrent::run(&m_pool, [request = std::move(request),
                                                 lastInputs = m_lastInputs, lastPage = m_lastPage,
                                                 ownPage = m_ownPage] {
    const QString folder = outputFolderPath(request.appFolder, request.fields.outputFolder);
    const QString page = joinPath(folder, request.fields.header + kListPageSuffix);
    Written written;
    written.ownPage = ownPage;
    written.inputs = inputsOf(request, page);
    // Nothing it is made from changed since the last refresh made the page, and the file is the
    // one that refresh left: it holds these bytes already. Building them to find that out costs
    // as much as writing them, more than a second for 100,000 entries.
    const FileIdentity before = identity(page);
    if (lastInputs == written.inputs && lastPage.exists() && before == lastPage) {
      written.page = lastPage;
      return written;
    }
    written.error = MakeList(request.appFolder, request.settings, request.fields,
                             {request.entries, request.pageCount});
    written.page = identity(page);
    if (written.error.ok && written.page.exists())
      written.ownPage = takeOver(ownPage, page,
                                 joinPath(folder, request.fields.header + indexPageSuffix()),
                                 before.exists());
    return written;
  }));
}
