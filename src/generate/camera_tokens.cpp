/*
 * Turns the shot facts of a picture's header into replacement steps for the tokens of a page
 * template. One table of tokens serves both the test whether a template uses them and the making
 * of the steps.
 */
#include "generate/camera_tokens.h"

#include <array>

#include "generate/page_names.h"
#include "platform/picture_metadata.h"

namespace album {

namespace {

const QString kMake = QStringLiteral("MAKEMAKE");
const QString kLens = QStringLiteral("LENSLENS");
const QString kFocalLength = QStringLiteral("FOCALFOCAL");
const QString kAperture = QStringLiteral("APERTUREAPERTURE");
const QString kExposure = QStringLiteral("EXPOSUREEXPOSURE");
const QString kIso = QStringLiteral("ISOISO");
const QString kFactsLine = QStringLiteral("FACTSFACTS");

// The order is tied to the values in appendCameraSteps, which are matched by index: a token added
// or moved here needs the same change there.
const std::array<const QString*, 7> kTokens = {&kMake,     &kLens, &kFocalLength, &kAperture,
                                               &kExposure, &kIso,  &kFactsLine};

}  // namespace

bool usesCameraTokens(const QString& templateText) {
  for (const QString* token : kTokens)
    if (templateText.contains(*token)) return true;
  return false;
}

void appendCameraSteps(std::vector<Replacement>& steps, const PictureMetadata* metadata) {
  // Without metadata the facts and the line stay empty, yet all seven steps are still appended, so
  // the tokens are replaced by nothing instead of showing on the page.
  const ShotFacts shot = metadata ? metadata->shot : ShotFacts{};
  const QString line = metadata ? shotLine(cameraName(shot.make, metadata->cameraModel), shot)
                                : QString();
  const std::array<const QString*, 7> values = {&shot.make,     &shot.lens, &shot.focalLength,
                                                &shot.aperture, &shot.exposure, &shot.iso,
                                                &line};
  for (size_t i = 0; i < kTokens.size(); ++i) steps.push_back({*kTokens[i], nameValue(*values[i])});
}

}  // namespace album
