// The tokens of an image page that tell how its picture was taken, from the picture's header
// only: MAKEMAKE the maker, LENSLENS the lens, FOCALFOCAL the focal length ("50 mm"),
// APERTUREAPERTURE ("f/2.8"), EXPOSUREEXPOSURE ("1/250 s"), ISOISO ("ISO 200"), and FACTSFACTS
// all of them in one line after the camera ("SONY ILCE-7M3・FE 24-70mm F2.8 GM・50 mm・…").
// Each is empty when the header does not say it, so a template leaves no stray word; each value
// names its unit, for the same reason. Never the place, a serial number or the owner.
#pragma once

#include <QString>
#include <vector>

#include "generate/substitution.h"

namespace album {

struct PictureMetadata;

// Whether the template uses any of them.
bool usesCameraTokens(const QString& templateText);

// Appends their steps; metadata null (a clip's page) empties them all. The values are the
// header's, which anyone may have written: they go in as names do (page_names.h), in the form
// each place of the page needs, so that none can end an attribute or open a tag.
void appendCameraSteps(std::vector<Replacement>& steps, const PictureMetadata* metadata);

}  // namespace album
