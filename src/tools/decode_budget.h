// One memory budget for every picture the program decodes, whatever the file says about itself.
//
// A picture's header is read before its pixels, and what the decode would allocate is worked out
// from it: the decoded picture, its scaled copies, and for JPEG the decoder's own coefficient
// buffer (which a progressive file needs whole, at full size, however small the output). The size
// is the one the decoder goes by: for an icon whose entry is a PNG, the PNG's own. A picture that
// no decoder shrinks while reading is scaled here after decoding, without the full-size copy the
// scaler would make of it, and only the scaled picture leaves the budget. A decode
// that would pass the budget is refused with a reason and never started. Decodes running at the
// same time hold their parts of the budget and wait for each other, so that the process as a
// whole stays within it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QIODevice;
class QImageReader;

namespace album {

// 768 MiB: every ordinary form of a 100-megapixel photo fits. A baseline JPEG (what cameras
// write) streams and is read at an eighth of its size for a thumbnail; a progressive one needs
// its coefficients whole, 300 MB in the usual 4:2:0 and 610 MB at full colour resolution; a PNG
// or TIFF, which no reader shrinks while decoding, is 407 MB in 32 bits. A 16-bit PNG (8 bytes
// a pixel) fits up to some 95 megapixels.
inline constexpr qint64 kDecodeBudgetBytes = qint64(768) << 20;

struct DecodeCost {
  qint64 bytes = 0;
  QString refusal;  // empty when the decode fits the budget; otherwise why not, for the user
};

// The size of the picture the decoder will make of `reader`'s file, before any scaling: what the
// reader says, except for an icon holding a PNG, whose directory can say no more than 256.
// `header` is a second device over the same bytes, untouched by the reader: the headers the
// reader does not tell are read from it.
QSize decodedSize(QImageReader& reader, QIODevice& header);

// What reading `reader` as it is set up now (its scaled size included) would allocate at most.
DecodeCost decodeCost(QImageReader& reader, QIODevice& header);

// Why readWithinBudget gave no picture: refused by the budget, the file unreadable as a picture
// (its header or its data damaged), or no longer wanted.
enum class DecodeFailure { None, TooLarge, Unreadable, NotWanted };

// Reads the picture if its cost fits, after waiting for the budget held by other decodes, at the
// reader's scaled size when one is set (in stored pixels, turned upright after scaling when the
// reader turns pictures). A null image, *reason and *failure when it is refused, when the decoder
// fails, or when stillWanted (asked while waiting) says the picture is no longer needed.
QImage readWithinBudget(QImageReader& reader, QIODevice& header, QString* reason,
                        const std::function<bool()>& stillWanted = {},
                        DecodeFailure* failure = nullptr);

}  // namespace album
