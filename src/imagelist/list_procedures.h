// The procedures on the image list: entry parts, page numbering, the row form and the
// insertion and removal of dummy and spacer entries. T is the row width (thumbnails per row,
// ListOptions::rowWidth). A T below 1 would step rows by nothing (or divide by zero); every
// procedure here takes such a T as kDefaultRowWidth instead, so no row code ever steps by 0.
#pragma once

#include <QString>

#include "imagelist/image_list.h"

namespace album {

// The row width of a first start, and the one taken where a row width below 1 is met.
constexpr int kDefaultRowWidth = 2;
// T itself when it is at least 1, otherwise kDefaultRowWidth.
constexpr int validRowWidth(int T) { return T >= 1 ? T : kDefaultRowWidth; }

// File part: the text up to the first "/", or the whole text.
QString GetFN(QStringView entry);
// Comment part: the text after the first "/", or "".
QString GetComment(QStringView entry);

// True when the text is exactly a separator line, a dummy entry or a spacer entry. The list
// procedures ask it of the whole entry and count every other entry as a page; the generation
// run, the list page and the thumbnail box ask it of the file part (GetFN). The two answers
// differ only for hand-made entries such as "spacer.gif/x".
bool isSpecialEntry(QStringView entry);

// Rebuilds PageCount and PageIndex; an empty list keeps the numbering it had.
void GetFilelist(ImageList& list);
// The page number (from 0) of the page at a list position; a position that holds no page gives
// the last page, and a numbering without pages gives 0.
int SearchFN(const ImageList& list, int index);

// The row-form rule: appends a separator line first when the list length + 1 is a multiple
// of T + 1, then the entry.
void appendInRowForm(ImageList& list, const QString& text, int T);
// Lays the list out again in rows of T: separator lines dropped, new ones put between rows;
// marks kept on the entries, the current entry being the last one selected (none when no
// entry is selected). The list is disabled meanwhile, so no click is raised, and enabled after.
// Entries before index are kept as they stand, with their marks; a negative index counts as 0.
void ReForm(ImageList& list, int T, int index = 0);
// Completes the last row with dummy entries (after dropping trailing dummy entries and
// separator lines), then renumbers. An empty list is left alone.
void DummyControl(ImageList& list, int T);

void DummyInsert(ImageList& list, int number);
void SpacerInsert(ImageList& list, int number);
void DummyClear(ImageList& list);
void LineUnselected(ImageList& list);
void UnSelect(ImageList& list);

}  // namespace album
