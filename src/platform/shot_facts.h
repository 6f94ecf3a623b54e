// How a picture was taken, as the camera wrote it in its header and as a page shows it: the
// maker, the lens, the focal length, the aperture, the exposure time and the ISO speed. Never
// the place, a serial number or the owner: nothing here reads them.
#pragma once

#include <QString>

namespace album {

struct ShotFacts {
  QString make;         // "SONY", as the camera wrote it (printable ASCII); empty when none
  QString lens;         // "FE 24-70mm F2.8 GM"
  QString focalLength;  // "50 mm", "4.2 mm"
  QString aperture;     // "f/2.8", "f/11"
  QString exposure;     // "1/250 s", "0.8 s", "30 s"
  QString iso;          // "ISO 200"
  bool operator==(const ShotFacts&) const = default;
};

// The texts of a rational value num/den (numbers an EXIF header holds), or empty for one that
// cannot be a camera's: a zero denominator, nothing above zero, or far beyond any camera.
QString focalLengthText(qint64 num, qint64 den);
QString apertureText(qint64 num, qint64 den);
// A time below a second as the camera's own fraction ("1/250 s") when it is one, else in tenths.
QString exposureText(qint64 num, qint64 den);
QString isoText(qint64 speed);

// The camera as people name it: the model, after the maker's first word unless the model
// already holds it ("Canon" "Canon EOS R6" is "Canon EOS R6", "SONY" "ILCE-7M3" is
// "SONY ILCE-7M3", "NIKON CORPORATION" "NIKON Z 6" is "NIKON Z 6"). Empty without a model.
QString cameraName(const QString& make, const QString& model);

// The facts of a shot in one line, those there are in their order (camera, lens, focal length,
// aperture, exposure, ISO), joined by "・"; empty when there are none.
QString shotLine(const QString& camera, const ShotFacts& shot);

}  // namespace album
