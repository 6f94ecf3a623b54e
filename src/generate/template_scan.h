// The pages a run makes from one template are mostly the template's own text, page after page
// the same: what the markup scanner does over that text is learnt on a thread's first page and
// replayed on the next ones, so that placing a page's names costs in proportion to its values
// rather than to the length of the page.
#pragma once

#include <QString>
#include <span>
#include <vector>

#include "generate/compiled_template.h"
#include "generate/markup_scanner.h"

namespace album {

class TemplateScan {
 public:
  // runs: the stretches of the page that are templ's own text, in their order (renderText).
  TemplateScan(const CompiledTemplate& templ, std::span<const TemplateRun> runs);

  // When at begins one of the runs, moves scanner over that run exactly as stepping through
  // the page would, as far as no step could read past the run (up to a "<" or "!" among its
  // last MarkupScanner::kMostAhead characters), and returns how far; otherwise 0 and the
  // scanner stays. The calls of a page come with at growing.
  qsizetype pass(qsizetype at, MarkupScanner& scanner);
  // Notes that the page's characters [from, to) went into the placed text unchanged, from
  // outAt on. Calls come in the order of the page.
  void copied(qsizetype from, qsizetype to, qsizetype outAt);
  // The placed text in code page 932 (encodeCp932(placed).bytes): the runs it took unchanged
  // are the template's bytes, only the rest is encoded.
  QByteArray bytes(QStringView placed) const;

  // Where the first mark character of text from at on stands, or its end: only the text
  // between the runs is looked at, since the template holds none.
  qsizetype markFrom(QStringView text, qsizetype at);

  // Where the first run that begins after at begins, so that stepping stops there for pass
  // (the largest qsizetype when none does, or when the runs are not to be skipped).
  qsizetype nextStart(qsizetype at);

 private:
  const CompiledTemplate& m_templ;
  std::span<const TemplateRun> m_runs;
  size_t m_next = 0;  // the first run not yet behind
  bool m_usable;      // false for a template that holds a mark character itself
  // The runs found whole in the placed text, where they stand there.
  struct Copy {
    qsizetype outAt;
    qsizetype from;
    qsizetype length;
  };
  std::vector<Copy> m_copies;
  size_t m_nextCopied = 0;  // the first run not yet behind for copied
  size_t m_nextLooked = 0;  // the first run not yet behind for markFrom
};

// Where the first mark character of text[from, to) stands, or to.
qsizetype markFrom(QStringView text, qsizetype from, qsizetype to);

// placeNames(text), with known telling what the scanner does over the template's runs and
// noting which of them it copied.
QString placeNames(QStringView text, TemplateScan* known);

}  // namespace album
