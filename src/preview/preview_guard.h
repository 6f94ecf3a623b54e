// What the preview may load: the album's own files and nothing else.
//
// The preview shows pages written from templates and from project files anyone may send; their
// scripts run. No request goes to the network; a file outside the album's folders is not loaded
// at all, not even as a picture or a frame; and a file inside them is loaded only as a part of a
// page (the page, its frames, pictures, stylesheets, scripts, fonts), never read by a script's
// XMLHttpRequest or fetch. The page the program itself opens may lie anywhere: its own folder is
// allowed while it is shown.
#pragma once

#include <QMutex>
#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

class PreviewGuard : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  // Installs itself on the page and turns off the page's reach beyond its own file.
  explicit PreviewGuard(QWebEnginePage* page);

  // The folders whose files the shown pages may load (the album's, the program's own pages).
  void setAlbumFolders(const QStringList& folders);
  // The program opens this address: its folder is allowed from now on, in place of the last one.
  void openedByProgram(const QUrl& url);

  // Whether a request for this address passes. Paths are compared by name: a link inside an
  // allowed folder is the user's own doing and is followed.
  bool allows(const QUrl& url) const;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  mutable QMutex m_mutex;
  QStringList m_albumFolders;
  QStringList m_pageFolders;  // the folder of the page the program opened
};
