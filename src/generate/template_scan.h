// The pages a run makes from one template are mostly the template's own text, page after page
// the same: what the markup scanner does over that text is learnt on a thread's first page and
// replayed on the next ones, so that placing a page's names costs in proportion to its values
// rather than to the length of the page.
#pragma once

#include <QString>
#include <span>

#include "generate/compiled_template.h"
#include "generate/markup_scanner.h"

namespace album {

class TemplateScan {
 public:
  // runs: the stretches of the page that are templ's own text, in their order (renderText).
  TemplateScan(const CompiledTemplate& templ, std::span<const TemplateRun> runs);

  // When at begins one of the runs, moves scanner over that run exactly as stepping through
  // the page would, up to where fewer than MarkupScanner::kMostAhead + 1 of its characters are
  // left (so that no step could have read past it), and returns how far; otherwise 0 and the
  // scanner stays. The calls of a page come with at growing.
  qsizetype pass(qsizetype at, MarkupScanner& scanner);
  // Where the first run that begins after at begins, so that stepping stops there for pass
  // (the largest qsizetype when none does, or when the runs are not to be skipped).
  qsizetype nextStart(qsizetype at);

 private:
  const CompiledTemplate& m_templ;
  std::span<const TemplateRun> m_runs;
  size_t m_next = 0;  // the first run not yet behind
  bool m_usable;      // false for a template that holds a mark character itself
};

// placeNames(text), with known telling what the scanner does over the template's runs.
QString placeNames(QStringView text, TemplateScan* known);

}  // namespace album
