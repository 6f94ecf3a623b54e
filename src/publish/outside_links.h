// Links of the album's pages to the site around the album: the Return URL ("../index.html"), the
// parts folder ("../../parts/"), a page from the site's root ("/top.html"). No file of the album
// stands there, and none is meant to: the site's own pages are the user's, on the host already.
// They are listed once each, however many pages hold them, and looked for on the host where it
// lists the folder they lead into; they never stop a publish.
#pragma once

#include <QList>
#include <QString>

namespace album {

struct OutsideLink {
  enum class OnHost {
    NotChecked,  // the publish stopped before the host was asked
    Beyond,      // above the destination's folder or from the site's root: the host is not asked
    There,       // the host lists it
    Missing,     // the host lists the folder it leads into, or its parent, without it
    CannotTell,  // the host did not list that folder
  };
  QString address;  // as the first page holding it writes it
  // The place from the album folder, "/" separated ("index.html", "../parts/a.css"); "" for the
  // album folder itself; the address itself for one from the site's root ("/top.html").
  QString relative;
  int pages = 0;  // the pages that hold it
  OnHost onHost = OnHost::NotChecked;

  // Whether the place lies inside the album folder, which the destination's folder mirrors.
  bool insideAlbumFolder() const;
  // The line that names it to the user: 「アルバムの外へのリンク: ../index.html（30 ページ、…）」.
  QString line() const;
};

}  // namespace album
