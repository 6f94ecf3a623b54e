#include "generate/template_scan.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "generate/page_names.h"

namespace album {

namespace {

// What stepping over one run did, from one state of the scanner.
struct Learnt {
  MarkupScanner before;
  MarkupScanner after;
  qsizetype reached;
};

struct RunKey {
  qsizetype from;
  qsizetype length;
  bool operator==(const RunKey&) const = default;
};

struct RunKeyHash {
  size_t operator()(const RunKey& k) const {
    return std::hash<qsizetype>()(k.from) * 31 + std::hash<qsizetype>()(k.length);
  }
};

// A run is almost always reached in the same state: a comment that holds markup of its own
// can leave another. Past a few states a run is scanned without being learnt, so that a page
// of many such comments costs no more than scanning it and no memory grows with it.
constexpr size_t kStatesKept = 4;

// Kept for the template a thread last placed names for: a run's pages come from one image
// template, made on every core, and a lock shared by all of them would cost more than it saves.
struct Memo {
  quint64 serial = 0;
  bool usable = false;
  std::unordered_map<RunKey, std::vector<Learnt>, RunKeyHash> runs;
};

Memo& memoFor(const CompiledTemplate& templ) {
  thread_local Memo memo;
  if (memo.serial != templ.serial()) {
    memo.runs.clear();
    memo.serial = templ.serial();
    // A template's own mark character is placeNames' to resolve, never a run's to skip.
    memo.usable = !holdsMarkedNames(templ.text());
  }
  return memo;
}

}  // namespace

TemplateScan::TemplateScan(const CompiledTemplate& templ, std::span<const TemplateRun> runs)
    : m_templ(templ), m_runs(runs), m_usable(memoFor(templ).usable) {}

qsizetype TemplateScan::pass(qsizetype at, MarkupScanner& scanner) {
  if (!m_usable) return 0;
  while (m_next < m_runs.size() && m_runs[m_next].at < at) ++m_next;
  if (m_next == m_runs.size() || m_runs[m_next].at != at) return 0;
  const TemplateRun& run = m_runs[m_next++];
  const qsizetype end = run.length - MarkupScanner::kMostAhead;
  if (end <= 0) return 0;

  std::vector<Learnt>& learnt = memoFor(m_templ).runs[{run.from, run.length}];
  for (const Learnt& l : learnt)
    if (l.before == scanner) {
      scanner = l.after;
      return l.reached;
    }
  // Within the run no step reads past it: the template's text is the page's there.
  const QStringView text = QStringView(m_templ.text()).mid(run.from, run.length);
  const MarkupScanner before = scanner;
  qsizetype i = 0;
  while (i < end) scanner.step(text, i);
  if (learnt.size() < kStatesKept) learnt.push_back({before, scanner, i});
  return i;
}

qsizetype TemplateScan::nextStart(qsizetype at) {
  if (!m_usable) return std::numeric_limits<qsizetype>::max();
  while (m_next < m_runs.size() && m_runs[m_next].at <= at) ++m_next;
  return m_next < m_runs.size() ? m_runs[m_next].at : std::numeric_limits<qsizetype>::max();
}

QString placeNames(const CompiledTemplate& templ, const std::vector<Replacement>& steps) {
  thread_local std::vector<TemplateRun> runs;
  const QString text = templ.renderText(steps, &runs);
  TemplateScan known(templ, runs);
  return placeNames(text, &known);
}

}  // namespace album
