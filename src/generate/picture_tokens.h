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

// Whether the template uses any of the picture tokens (if not, no header is read).
bool usesPictureTokens(const QString& templateText);

// Appends the picture tokens' steps for `picture` of the album whose output folder is
// outputFolder; previous and next are the neighbours' file names. With linkOriginals false the
// original's link is empty.
void appendPictureSteps(std::vector<Replacement>& steps, const QString& outputFolder,
                        const QString& picture, const QString& previous, const QString& next,
                        bool linkOriginals);

}  // namespace album
