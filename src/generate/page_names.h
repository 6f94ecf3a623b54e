// Names in pages: a picture's, a page's or the header's name lands in the pages both as an
// address (href="NNNNNN.html", src="../images/IIIIII") and as text (an alt text, a title). A
// name with a character that means something in an address or in markup ("#", "%", "?", "&",
// a quote, a blank), or one the code page 932 page cannot carry as itself (an emoji, "ü", the
// wave dash 〜 U+301C), needs a different form in each place: percent-encoded UTF-8 in an
// address, a character reference in text. Which place a token stands in is known only once the
// page is whole, so such a name goes in marked and the marks are resolved at the end.
//
// So does a name with "=" (inside a tag it could add an attribute) and one that starts with a
// scheme ("javascript:", "data:"): where it begins an address it is written behind "./", so that
// the link stays one to the page. The marks are characters no template holds; a name holding
// them all the same has them escaped, so that no name can end, open or forge a mark.
//
// Every other name goes in verbatim and unmarked, and its pages keep the bytes they always had.
#pragma once

#include <QString>
#include <vector>

#include "generate/substitution.h"

namespace album {

class CompiledTemplate;

// The value a token that yields a name takes: name itself, or name between marks when it needs
// a form of its own in addresses or text.
QString nameValue(const QString& name);

// A text that goes into the pages as it stands (a comment, a free text): itself, with the mark
// characters it may hold escaped so that placeNames gives them back as they were.
QString verbatimValue(const QString& text);

// A place held in a page for a value that must go in after every replacement of the page (a
// text no token may be searched in): two escape marks, which neither an escaped value nor a
// template holds. fillHeldPlaces puts values[i] in the i-th place of text, and nothing in a
// place beyond the values.
const QString& heldPlace();
QString fillHeldPlaces(QStringView text, const QStringList& values);

// Whether text holds any marked name or escaped mark character.
bool holdsMarkedNames(QStringView text);

// Text with every marked name in its form for the place it stands in, and no marks left: in the
// value of an address attribute (href, src, srcset and the like, style and the on... scripts)
// and in a script or style element it is percent-encoded; inside a tag but outside a value all
// but letters, digits and "-._~" are; elsewhere markup characters and characters the page
// cannot carry become character references (in a comment its dashes too).
QString placeNames(QStringView text);

// encodeCp932(placeNames(templ.renderText(steps))).bytes, for one of the many pages made from
// templ: what reading the template's own text tells is learnt once (template_scan.h), not again
// on every page, and the template's text that goes in unchanged goes in as its bytes.
QByteArray placedPageBytes(const CompiledTemplate& templ, const std::vector<Replacement>& steps);

}  // namespace album
