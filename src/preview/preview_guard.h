// What the preview may load: the album's own files and nothing else.
//
// The preview shows pages written from templates and from project files anyone may send; their
// scripts run. No request goes to the network; a file outside the album's folders is not loaded
// at all, not even as a picture or a frame; and a file inside them is loaded only as a part of a
// page (the page, its frames, pictures, stylesheets, scripts, fonts), never read by a script's
// XMLHttpRequest or fetch. The page the program itself opens may lie anywhere: its own folder is
// allowed while it is shown. The album's files come as files or from the preview's own page
// server (album_server.h), under the same folder rules.
#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <memory>

class AllowedFolders;
class QWebEnginePage;

class PreviewGuard : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  // Installs itself on the page and turns off the page's reach beyond its own file.
  PreviewGuard(QWebEnginePage* page, std::shared_ptr<AllowedFolders> folders);

  // The folders whose files the shown pages may load (the album's, the program's own pages).
  void setAlbumFolders(const QStringList& folders);
  // The program opens this file: its folder is allowed from now on, in place of the last one.
  void openedByProgram(const QUrl& fileUrl);
  // The page server's origin: its addresses stand for the files of the same paths.
  void setServerOrigin(const QUrl& origin) { m_serverOrigin = origin; }

  // Whether a request for this address passes.
  bool allows(const QUrl& url) const;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  std::shared_ptr<AllowedFolders> m_folders;
  QUrl m_serverOrigin;  // set once, before the first page is opened
};
