#include "preview/list_page_refresh.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "generate/list_page.h"
#include "imagelist/image_list.h"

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
  auto* watcher = new QFutureWatcher<Status>(this);
  connect(watcher, &QFutureWatcher<Status>::finished, this,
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
            emit ready(address, reloadOnly, watcher->result());
          });
  watcher->setFuture(QtConcurrent::run(&m_pool, [request = std::move(request)] {
    ImageList list;
    list.assign(request.entries);
    list.PageCount = request.pageCount;
    return MakeList(request.appFolder, request.settings, request.fields, list);
  }));
}
