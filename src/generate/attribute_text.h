// A user's markup said again as the plain text of an attribute value: what a reader of the page
// sees of it, without its tags, safe between quotes.
#pragma once

#include <QString>

namespace album {

// The text of markup as an attribute value (an image's alt text from its comment): tags and
// comments are left out (a line break or a block's edge becomes a blank), blanks and line ends
// run together into one blank, and the characters that would end or open something in an
// attribute are written as references. Character references already in the markup stay as they
// are; an "&" that begins none is written "&amp;".
QString attributeText(const QString& markup);

}  // namespace album
