// What a publish sends: the output folder's pages and the files their links use (the pictures,
// the thumbnails, whatever else a template links to inside the album folder), each by its path
// from the album folder, which the remote folder mirrors. Never the project file, the settings
// file or the set-aside folders. The same walk checks that every link of a page resolves.
#pragma once

#include <QList>
#include <QString>

#include "platform/status.h"
#include "publish/outside_links.h"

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
  // Links to the site around the album, each once (outside_links.h): no reason not to publish.
  QList<OutsideLink> outsideLinks;
  // The pages of the output folder that the album does not publish (file names, sorted): left
  // from an earlier header or an earlier list, none of the album's pages leads to them.
  QStringList otherPages;
  QString outputFolder;  // the full path of the output folder walked
  QString header;        // the header whose pages were published from, "" for every page
  // Files the pages need that cannot go as the destination wants them (an original whose clean
  // copy cannot be made, original_copies.h): path = the file, reason = why. They are reported
  // as not sent, and the pages wait as they do for any file that did not arrive.
  QList<Status> unsendable;
  QString error;  // set when there is nothing to publish from (no output folder, no album folder)
};

// Walks the album's pages and, from them, every page they link to inside the album folder (the
// output folder's parent). The album's pages are the header's list and index pages (header +
// "-list.html", header + "-index.html") and what they lead to; with an empty header, every page
// (*.html, *.htm) of the output folder. Without either page of the header there is nothing to
// publish (error). Links with a scheme or to a fragment only are passed over. A link that leads
// to no file, out of the output folder and the album's picture folders, goes to the site around
// the album (outsideLinks); one inside them leads nowhere (brokenLinks). With wholeFolders,
// every file of the images and thumbnails folders (both sizes of thumbnail) goes too, used or
// not.
PublishSet collectPublishSet(const QString& outputFolder, bool wholeFolders = false,
                             const QString& header = {});

// The addresses that href, src and srcset attributes of a page hold, as a browser reads them
// (character references undone). The page's bytes are taken as they stand: the addresses of
// our pages are ASCII or percent-encoded UTF-8.
QStringList linkAddresses(const QByteArray& page);

}  // namespace album
