/*
 * Passes the address to QDesktopServices and returns its answer unchanged.
 */
#include "widgets/system_browser.h"

#include <QDesktopServices>

bool DesktopBrowser::open(const QUrl& address) { return QDesktopServices::openUrl(address); }
