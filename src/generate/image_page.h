// The image page: one page per image, named after the image's base name, with links to the
// previous and the next page.
#pragma once

#include <QString>

#include "generate/page_file.h"
#include "generate/substitution.h"
#include "platform/status.h"

namespace album {

class AlbumSurvey;
class CompiledTemplate;
struct PageContext;
struct PageValues;

// Writes path + "/" + base name of picture + ".html" from "temp-image.html". previousPage and
// nextPage are the file names of the neighbours' pictures (PPPPPP and NNNNNN of the template),
// picture this page's (IIIIII; extensions included); index is its page number from 1 of
// pageCount. A picture that is not a plain file name writes nothing and fails, as does a
// template that cannot be read (nothing is created then either).
Status MakeImage(PageContext& context, const QString& previousPage, const QString& nextPage,
                 const QString& picture, int index, int pageCount, const QString& path,
                 const QString& comment);

// One image page as MakeImage takes it, its arguments by name.
struct ImagePageEntry {
  QString previousPage;  // the previous page's picture (PPPPPP), extension included
  QString nextPage;      // the next page's picture (NNNNNN)
  QString picture;       // this page's picture (IIIIII)
  int index = 0;         // its page number, from 1
  int pageCount = 0;     // of so many
  QString folder;        // the output folder the page is written into
  QString comment;
  QString liveClip;      // a Live Photo's clip in images (live_photos.h): the page may play it
  const AlbumSurvey* survey = nullptr;  // the run's look-ups (album_survey.h), or the disk's
};

// MakeImage up to the write, for pages prepared on many threads: templ is the compiled
// "temp-image.html" (read and compiled before, on one thread); nothing here changes a file.
PreparedPage prepareImage(const CompiledTemplate* templ, const PageValues& values,
                          const ImagePageEntry& page, Comparison comparison = Comparison::WhenMade);
// The same in two halves: the values put into the page (all it is made from besides the
// template), then the page made from them. The picture must be a plain file name.
std::vector<Replacement> imagePageSteps(const CompiledTemplate& templ, const PageValues& values,
                                        const ImagePageEntry& page);
PreparedPage prepareImage(const CompiledTemplate& templ, const ImagePageEntry& page,
                          const std::vector<Replacement>& steps, Comparison comparison);
// The file name of a picture's page.
QString imagePageName(const QString& picture);

}  // namespace album
