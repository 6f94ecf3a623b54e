// The list page rewritten for the preview away from the window's thread. A long list makes a
// page of many megabytes: the window goes on taking clicks while it is written, and the preview
// is pointed at it only once it is whole on disk.
//
// One page is written at a time. A request made while one is written waits; a later request
// replaces a waiting one, so after a run of clicks only the newest is written and shown.
//
// The page's name is the header's: a page this refresh brought into being is taken away again
// when the next page it writes has another name (the header or the output folder changed), so
// that editing the header leaves no page of an earlier header behind. Only a page it made
// itself and nobody replaced since, of a header with no index page beside it (no generation run
// made an album of it), goes.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <array>
#include <optional>

#include "generate/substitution.h"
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

  // Which file a path named, and when it was last written (nothing when there was none).
  struct FileIdentity {
    quint64 inode = 0;
    qint64 modifiedNs = -1;
    bool exists() const { return modifiedNs >= 0; }
    bool operator==(const FileIdentity&) const = default;
  };

  // What a list page is made from: the values of a request that enter it, and its template
  // pieces as files. The same inputs make the same page.
  struct Inputs {
    QString page;  // the list page's path
    int rowWidth = 0;
    album::PageValues values;
    QStringList entries;
    int pageCount = 0;
    std::array<FileIdentity, 6> pieces;  // as listPagePieces() names them
    bool operator==(const Inputs&) const = default;
  };

  // The page this refresh made where there was none, as it left it; nothing when the page last
  // written stood there before.
  struct OwnPage {
    QString page;
    QString indexPage;  // of the same header, beside it
    FileIdentity left;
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
  // unchanged: the page is the very file the previous refresh left (it held these bytes
  // already and was not rewritten), so a preview showing it need not read it again: for a list
  // of 100,000 entries, tens of megabytes the engine would parse and lay out once more.
  void ready(const QString& address, bool reloadOnly, const album::Status& error, bool unchanged);

 private:
  void start(Request request);

  QThreadPool m_pool;
  bool m_running = false;
  std::optional<Request> m_pending;
  FileIdentity m_lastPage;  // the list page as the last refresh left it
  std::optional<Inputs> m_lastInputs;  // what it was made from, when it was made whole
  std::optional<OwnPage> m_ownPage;
};
