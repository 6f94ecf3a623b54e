#include "generate/template_scan.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "generate/page_names.h"
#include "platform/cp932.h"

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

  std::vector<Learnt>& learnt = memoFor(m_templ).runs[{run.from, run.length}];
  for (const Learnt& l : learnt)
    if (l.before == scanner) {
      scanner.take(l.after);
      return l.reached;
    }
  // Up to there no step reads past the run: the template's text is the page's.
  const QStringView text = QStringView(m_templ.text()).mid(run.from, run.length);
  qsizetype end = text.size();
  for (qsizetype k = std::max<qsizetype>(0, text.size() - MarkupScanner::kMostAhead);
       k < text.size(); ++k)
    if (text[k] == u'<' || text[k] == u'!') {
      end = k;
      break;
    }
  const MarkupScanner before = scanner;
  qsizetype i = 0;
  scanner.advance(text, i, end);
  if (learnt.size() < kStatesKept) learnt.push_back({before, scanner, i});
  return i;
}

void TemplateScan::copied(qsizetype from, qsizetype to, qsizetype outAt) {
  // A run that began before from, or goes on past to, was cut by a name that a later
  // replacement left unclosed: it is never copied whole, and its characters are encoded.
  for (; m_nextCopied < m_runs.size() && m_runs[m_nextCopied].at < to; ++m_nextCopied) {
    const TemplateRun& run = m_runs[m_nextCopied];
    if (run.at >= from && run.at + run.length <= to)
      m_copies.push_back({outAt + (run.at - from), run.from, run.length});
  }
}

QByteArray TemplateScan::bytes(QStringView placed) const {
  QByteArray out;
  out.reserve(m_templ.text().size() + placed.size() / 4 + 256);
  qsizetype at = 0;
  for (const Copy& c : m_copies) {
    appendCp932(out, placed.mid(at, c.outAt - at));
    out += m_templ.bytesOf(c.from, c.length);
    at = c.outAt + c.length;
  }
  appendCp932(out, placed.mid(at));
  return out;
}

qsizetype TemplateScan::markFrom(QStringView text, qsizetype at) {
  if (!m_usable) return album::markFrom(text, at, text.size());
  while (at < text.size()) {
    while (m_nextLooked < m_runs.size() &&
           m_runs[m_nextLooked].at + m_runs[m_nextLooked].length <= at)
      ++m_nextLooked;
    if (m_nextLooked == m_runs.size()) return album::markFrom(text, at, text.size());
    const TemplateRun& run = m_runs[m_nextLooked];
    if (run.at <= at) {
      at = run.at + run.length;
      continue;
    }
    const qsizetype mark = album::markFrom(text, at, run.at);
    if (mark < run.at) return mark;
    at = run.at + run.length;
  }
  return text.size();
}

qsizetype TemplateScan::nextStart(qsizetype at) {
  if (!m_usable) return std::numeric_limits<qsizetype>::max();
  while (m_next < m_runs.size() && m_runs[m_next].at <= at) ++m_next;
  return m_next < m_runs.size() ? m_runs[m_next].at : std::numeric_limits<qsizetype>::max();
}

QByteArray placedPageBytes(const CompiledTemplate& templ, const std::vector<Replacement>& steps) {
  thread_local std::vector<TemplateRun> runs;
  const QString text = templ.renderText(steps, &runs);
  TemplateScan known(templ, runs);
  return known.bytes(placeNames(text, &known));
}

}  // namespace album
