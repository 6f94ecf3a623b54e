// Album folders served to the browser as a web server would serve them, under the scheme
// "album://HOST/path", with the pictures held back for a while so that they arrive after the
// page's first layout, as on a slow network. Every request the browser makes, of any scheme, is
// logged, and a request for a file that is not there is answered "not found" and remembered.
#pragma once

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <functional>
#include <utility>
#include <vector>

inline const QByteArray kAlbumScheme = QByteArrayLiteral("album");

// The scheme must be known before the application object exists: call this from a static
// initialiser of the test.
inline bool registerAlbumScheme() {
  QWebEngineUrlScheme scheme(kAlbumScheme);
  // Host syntax makes it a standard scheme: "../images/x.jpg" resolves as it does over http.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
  return true;
}

// Every request the browser makes, whatever its scheme.
class RequestLog : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    ++requests;
    const QString scheme = info.requestUrl().scheme();
    if (scheme != QLatin1String(kAlbumScheme) && scheme != QLatin1String("data"))
      foreign << info.requestUrl().toString();
  }
  int requests = 0;
  QStringList foreign;  // requests of another scheme than the album's or data:
};

class SlowAlbumServer : public QWebEngineUrlSchemeHandler {
 public:
  explicit SlowAlbumServer(QObject* parent = nullptr)
      : QWebEngineUrlSchemeHandler(parent),
        m_profile(new QWebEngineProfile(this)),
        m_log(new RequestLog(this)) {
    m_profile->installUrlSchemeHandler(kAlbumScheme, this);
    m_profile->setUrlRequestInterceptor(m_log);
  }

  QWebEngineProfile* profile() const { return m_profile; }
  // album://host/... reads the files below folder, and so does album://any.host/...: a fresh
  // name before the host is a browser cache of its own.
  void serve(const QString& host, const QString& folder) { m_roots.insert(host, folder); }
  // How long a picture (anything but a page) is held back, in milliseconds.
  void setPictureDelay(int ms) { m_delay = ms; }
  // Holds every picture back until released: a page stays before its load event for as long as
  // a test needs it there.
  void holdPictures() { m_holding = true; }
  void releasePictures() {
    m_holding = false;
    for (const auto& [job, answer] : std::exchange(m_held, {}))
      if (job) answer();
  }

  // Requests answered "not found", and requests of another scheme than the album's or data:.
  QStringList failed() const { return m_failed; }
  QStringList foreign() const { return m_log->foreign; }
  int requests() const { return m_log->requests; }
  // When the pictures were answered, in milliseconds since the epoch.
  QList<qint64> pictureTimes() const { return m_pictureTimes; }
  void clearLog() {
    m_failed.clear();
    m_pictureTimes.clear();
    m_log->foreign.clear();
    m_log->requests = 0;
  }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QUrl url = job->requestUrl();
    const QString root = m_roots.value(url.host().section(u'.', -1));
    const QString path = root + url.path();
    if (root.isEmpty() || url.path().contains(QLatin1String("/../")) || !QFileInfo(path).isFile()) {
      m_failed << url.toString();
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const QByteArray type = QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
    const bool page = type == "text/html";
    auto answer = [this, job, bytes, type, page] {
      if (!page) m_pictureTimes << QDateTime::currentMSecsSinceEpoch();
      auto* body = new QBuffer(job);
      body->setData(bytes);
      body->open(QIODevice::ReadOnly);
      job->reply(type, body);
    };
    if (!page && m_holding)
      m_held.emplace_back(job, answer);
    else if (page || m_delay <= 0)
      answer();
    else
      QTimer::singleShot(m_delay, job, answer);
  }

 private:
  QWebEngineProfile* m_profile;
  RequestLog* m_log;
  QHash<QString, QString> m_roots;
  int m_delay = 0;
  bool m_holding = false;
  std::vector<std::pair<QPointer<QWebEngineUrlRequestJob>, std::function<void()>>> m_held;
  QStringList m_failed;
  QList<qint64> m_pictureTimes;
};
