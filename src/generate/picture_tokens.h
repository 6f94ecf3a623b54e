// The tokens of an image page that speak of its picture rather than of the list: the
// screen-size copies (the picture's address, a srcset list, its width and height), the
// neighbours' copies to fetch ahead, the link to the original, and what the picture's header
// says (date taken, camera). Their values come from the picture's header only.
//
// These steps run before every other step of the page: a value inserted later (a name, the
// comment, the header) is never searched for them, so a template without them gives the page
// it always gave, byte for byte.
#pragma once

#include <QString>
#include <vector>

#include "generate/substitution.h"

namespace album {

class AlbumSurvey;

// Whether the template uses any of the picture tokens (if not, no header is read).
bool usesPictureTokens(const QString& templateText);

// Appends the picture tokens' steps for `picture` of the album whose output folder is
// outputFolder; previous and next are the neighbours' file names. The page names the copies
// found on disk as it is made: the smallest as the picture, all of them in the srcset. Without
// any (the thumbnails not made yet, or a format no copy can be written in) the picture is the
// original and the srcset is empty, so the browser takes src; AVIFSRCSET lists the AVIFs
// beside the copies found (of the same widths), empty without any; but never an original browsers do
// not show (a HEIC, a TIFF: browsersShow), whose page names the copy to be made instead. Width and height are those of the
// file shown, from the original's header, and empty when it cannot be read. With linkOriginals
// false the original's link is empty and the picture is never the original: a missing copy
// stays named as the copy to be made. A clip's page shows its poster as the picture, at its web
// copy's size, links the web copy where the original would be, and fills CLIPSTART and CLIPEND
// with the <video> that plays it around the picture (both empty on a picture's page).
// liveClip, a Live Photo's clip kept beside the picture (imagelist/live_photos.h), fills
// LIVESTART and LIVEEND around the picture once its web copy is made: an element of class
// "live" holding the picture, the hidden <video class="live"> of the web copy at the picture's
// size with the picture as its poster, and a button "LIVE" (both empty otherwise).
// survey, when given, answers what the files are (album_survey.h) instead of the disk.
void appendPictureSteps(std::vector<Replacement>& steps, const QString& outputFolder,
                        const QString& picture, const QString& previous, const QString& next,
                        bool linkOriginals, const QString& liveClip = {},
                        const AlbumSurvey* survey = nullptr);

}  // namespace album
