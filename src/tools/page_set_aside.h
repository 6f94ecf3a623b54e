// Pages of the output folder that the album no longer publishes (left from an earlier header or
// an earlier list) set aside beside it, in AlbumPaths::pagesSetAside(): nothing is published
// from there, the preview shows none of them, and they can be taken back by hand.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/status.h"

namespace album {

struct PagesSetAside {
  QString folder;          // where they went
  QStringList moved;       // the file names that went
  QList<Status> notMoved;  // each file that stayed, with the reason
};

// Moves each of names (file names directly inside outputFolder) into the set-aside folder,
// creating it. A name already taken there is never replaced: that page stays where it was and
// is listed as not moved. Without an album folder nothing moves.
PagesSetAside setPagesAside(const QString& outputFolder, const QStringList& names);

}  // namespace album
