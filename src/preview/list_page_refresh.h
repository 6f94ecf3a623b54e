// The list page rewritten for the preview away from the window's thread. A long list makes a
// page of many megabytes: the window goes on taking clicks while it is written, and the preview
// is pointed at it only once it is whole on disk.
//
// One page is written at a time. A request made while one is written waits; a later request
// replaces a waiting one, so after a run of clicks only the newest is written and shown.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <optional>

#include "platform/status.h"
#include "settings/settings_store.h"

class ListPageRefresh : public QObject {
  Q_OBJECT

 public:
  // What the page is written from, copied at the click: the list may change meanwhile.
  struct Request {
    QString appFolder;
    album::Settings settings;
    album::FormFields fields;
    QStringList entries;  // the list completed to its row form
    int pageCount = 0;
    QString address;          // what the preview opens afterwards
    bool reloadOnly = false;  // read the page shown anew instead of opening the address
  };

  explicit ListPageRefresh(QObject* parent = nullptr);
  // Lets the page being written be finished whole: the file is replaced atomically.
  ~ListPageRefresh() override;

  void request(Request request);
  // A page is being written or waits to be.
  bool busy() const { return m_running || m_pending.has_value(); }

 signals:
  // The page of the newest request is written, or could not be: error says why (a template
  // missing, the output folder not writable), and the preview tells it instead of the page.
  void ready(const QString& address, bool reloadOnly, const album::Status& error);

 private:
  void start(Request request);

  QThreadPool m_pool;
  bool m_running = false;
  std::optional<Request> m_pending;
};
