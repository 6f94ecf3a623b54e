#include "preview/list_page_refresh.h"

#include <sys/stat.h>

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent>

#include "generate/list_page.h"
#include "imagelist/album_paths.h"
#include "imagelist/image_list.h"
#include "platform/path_names.h"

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
};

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
            emit ready(address, reloadOnly, written.error, unchanged);
          });
  watcher->setFuture(QtConcurrent::run(&m_pool, [request = std::move(request)] {
    ImageList list;
    list.assign(request.entries);
    list.PageCount = request.pageCount;
    const QString page = joinPath(outputFolderPath(request.appFolder, request.fields.txtFilePath),
                                  request.fields.Text2 + kListPageSuffix);
    Written written;
    written.error = MakeList(request.appFolder, request.settings, request.fields, list);
    written.page = identity(page);
    return written;
  }));
}
