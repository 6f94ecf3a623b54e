// What a drag out of the preview carries: a link or a picture of an album page is dragged with
// the address of its file, as the address box shows pages, never with the private address of
// the page server the pane reads them from (which answers only this program, and only while it
// runs).
#pragma once

class QWebEnginePage;

// From now on every page the pane opens from the page server rewrites the data of a drag that
// starts on a link or a picture; pages opened as files are left alone.
void carryFileAddressesInDrags(QWebEnginePage* page);
