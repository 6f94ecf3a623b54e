// The user's own web browser, for a page the preview shows: the desktop opens the address with
// the program it has for web pages. An interface, so that tests watch what would be opened
// instead of starting a browser.
#pragma once

#include <QUrl>

class SystemBrowser {
 public:
  virtual ~SystemBrowser() = default;
  // False when the desktop has no program for the address (or could not start it).
  virtual bool open(const QUrl& address) = 0;
};

// QDesktopServices: on this system xdg-open, which starts the desktop's browser.
class DesktopBrowser : public SystemBrowser {
 public:
  bool open(const QUrl& address) override;
};
