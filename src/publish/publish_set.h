// What a publish sends: the output folder's pages and the files their links use (the pictures,
// the thumbnails, whatever else a template links to inside the album folder), each by its path
// from the album folder, which the remote folder mirrors. Never the project file, the settings
// file or the set-aside folders. The same walk checks that every link of a page resolves.
#pragma once

#include <QList>
#include <QString>

#include "platform/status.h"

namespace album {

struct PublishFile {
  // The order files go to the host in, so that a visitor never follows a link to a file that is
  // not there yet: what pages show first, then the pages, the list and index pages last.
  enum class Stage { Linked = 0, Page = 1, Entry = 2 };
  QString relative;  // from the album folder, "/" separated: "html/1.html", "images/a b.jpg"
  QString local;     // the full local path
  Stage stage = Stage::Linked;
};

struct PublishSet {
  QList<PublishFile> files;  // in the order they are to be sent
  // A link of a page that leads to no file inside the album folder that will be published:
  // path = the page, reason = the address and why.
  QList<Status> brokenLinks;
  // Files the pages need that cannot go as the destination wants them (an original whose clean
  // copy cannot be made, original_copies.h): path = the file, reason = why. They are reported
  // as not sent, and the pages wait as they do for any file that did not arrive.
  QList<Status> unsendable;
  QString error;  // set when there is nothing to publish from (no output folder, no album folder)
};

// Walks the pages (*.html, *.htm) of outputFolder and, from them, every page they link to inside
// the album folder (the output folder's parent). Links with a scheme, to a fragment only, or
// leading out of the album folder (the user's site around it) are no files of the album and are
// neither sent nor checked. With wholeFolders, every file of the images and thumbnails folders
// (both sizes of thumbnail) goes too, used or not.
PublishSet collectPublishSet(const QString& outputFolder, bool wholeFolders = false);

// The addresses that href, src and srcset attributes of a page hold, as a browser reads them
// (character references undone). The page's bytes are taken as they stand: the addresses of
// our pages are ASCII or percent-encoded UTF-8.
QStringList linkAddresses(const QByteArray& page);

}  // namespace album
