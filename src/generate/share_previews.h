// Share previews: the tags that make a link to an album's page, pasted into a chat or a post,
// show its picture, its title and its comment (og:title, og:description, og:image, og:url,
// twitter:card). Their addresses must be absolute, so they are written only where the album's
// public address is known: the web address its folder is published at, which the user gives.
//
// SHARESHARE, on the image page and the index page, becomes those tags (the index page's picture
// is its cover), or nothing without a public address, so a template may hold it always. Its
// step runs before every other step of the page, so that a template without it gives the page
// it always gave.
#pragma once

#include <QString>
#include <optional>

#include "generate/substitution.h"

namespace album {

struct ImagePageEntry;

// The public address as typed ("https://example.jp/album", "https://例え.jp/アルバム/") in the
// form the tags take it: http or https, the host in its ASCII form, the path ending in "/" and
// every character an address cannot hold percent-encoded. "" for an empty text (no address);
// nothing, with the reason in Japanese in error, for a text that is no such address (another
// scheme, no host, a query or a fragment, a password).
std::optional<QString> publicAlbumAddress(const QString& typed, QString* error = nullptr);

// The absolute address of a file of the album folder: albumAddress (as publicAlbumAddress gives
// it), then folder and name, each percent-encoded as UTF-8 whatever it holds ("#", "%", blanks,
// any script).
QString albumFileAddress(const QString& albumAddress, const QString& folder, const QString& name);

// "SHARESHARE".
const QString& shareToken();

// The value of SHARESHARE on an image page, "" without a public address: og:title the header and the page number, og:description
// the comment as plain text (left out when there is none), og:image the picture's 1280 copy (a
// clip's poster; the original of a picture no copy is made of, unless originals are held back),
// og:url the page itself.
QString imageShareTags(const PageValues& values, const ImagePageEntry& page);

// Its value on the index page: og:title the header, og:description the number of
// pictures, og:image the cover (the first picture's, as on its page), og:url the index page.
// cover is the first picture's file name, "" when the list has none.
QString indexShareTags(const PageValues& values, const QString& outputFolder,
                       const QString& cover, int pictureCount);

}  // namespace album
