// The image page: one page per image, named after the image's base name, with links to the
// previous and the next page.
#pragma once

#include <QString>

#include "platform/status.h"

struct PageContext;

// Writes path + "/" + base name of IIIIII + ".html" from "temp-image.html". PPPPPP and NNNNNN
// are the file names of the neighbours, IIIIII this image's (extensions included); index is
// its page number from 1 of ImageCount. An IIIIII that is not a plain file name writes nothing
// and fails, as does a template that cannot be read (nothing is created then either).
Status MakeImage(PageContext& context, const QString& PPPPPP, const QString& NNNNNN,
                 const QString& IIIIII, int index, int ImageCount, const QString& path,
                 const QString& Comment);

// The page text alone, before encoding; error is set (and text empty) when the template
// cannot be read.
struct ImagePageText {
  QString text;
  Status error;
};
ImagePageText buildImagePage(PageContext& context, const QString& PPPPPP, const QString& NNNNNN,
                             const QString& IIIIII, int index, int ImageCount,
                             const QString& Comment);
