// What the page writers of one run share: the templates (read once) and the page-wide values.
#pragma once

#include "generate/substitution.h"
#include "generate/template_set.h"

namespace album {

struct PageContext {
  TemplateSet templates;
  PageValues values;
};

}  // namespace album
