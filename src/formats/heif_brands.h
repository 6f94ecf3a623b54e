// Which HEIF a file is, told from the brands of its `ftyp` box (read by libheif), never from
// its name: a phone's AVIF and HEIC share the container, and a renamed file keeps its brands.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace album {

enum class HeifKind {
  None,  // no HEIF, or one whose brands promise neither HEVC nor AV1 pictures
  Heic,  // HEVC pictures (heic, heix, or the generic mif1 without an AV1 brand)
  Avif,  // AV1 pictures (avif, avis)
};

// The kind of the file whose first bytes are `head` (the ftyp box whole: 64 bytes are plenty).
// AV1 brands win over the generic ones, since an AVIF names mif1 and miaf too.
HeifKind heifKindOf(QByteArrayView head);

// The format name the image reader knows the kind by: "heic", "avif", or empty.
QByteArray heifFormatName(HeifKind kind);

// Whether the image reader's format name `format` is one of the HEIF names ("heic", "heif",
// "avif"), whatever the case.
bool isHeifFormat(QByteArrayView format);

}  // namespace album
