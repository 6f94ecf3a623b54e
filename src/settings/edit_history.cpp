#include "settings/edit_history.h"

namespace album {

namespace {

bool sameFieldTexts(const FormFields& a, const FormFields& b) {
  return a.freeSearch == b.freeSearch && a.freeReplacement == b.freeReplacement &&
         a.header == b.header && a.outputFolder == b.outputFolder &&
         a.backgroundColour == b.backgroundColour && a.textColour == b.textColour;
}

}  // namespace

bool sameWork(const AlbumState& a, const AlbumState& b) {
  return a.settings == b.settings && sameFieldTexts(a.fields, b.fields) &&
         a.list.entries == b.list.entries;
}

std::int64_t keptBytes(const AlbumState& state) {
  const ImageList::State& list = state.list;
  std::int64_t bytes = std::int64_t(list.entries.size()) * std::int64_t(sizeof(QString)) +
                       std::int64_t(list.marks.size()) +
                       std::int64_t(list.pageIndex.size()) * std::int64_t(sizeof(int));
  // A text held by nobody else (the list dropped it) lives on for this step alone; one still in
  // the list, a literal or another step's costs nothing more. An entry array still shared
  // holds texts that are shared with it, whatever their own counts say.
  if (!list.entries.isDetached()) return bytes;
  for (const QString& entry : list.entries)
    if (entry.isDetached())
      bytes += std::int64_t(entry.capacity()) * std::int64_t(sizeof(QChar)) + 16;
  return bytes;
}

bool EditHistory::record(AlbumState before, const AlbumState& after, const QString& name,
                         int mergeKey) {
  if (sameWork(before, after)) return false;
  for (const Step& step : m_redo) m_bytes -= step.bytes;
  m_redo.clear();
  if (mergeKey != 0 && mergeKey == m_mergeKey && !m_undo.empty()) return true;
  push(m_undo, std::move(before), name);
  m_mergeKey = mergeKey;
  trim();
  return true;
}

std::optional<AlbumState> EditHistory::undo(AlbumState now) {
  m_mergeKey = 0;
  return move(m_undo, m_redo, std::move(now), m_bytes);
}

std::optional<AlbumState> EditHistory::redo(AlbumState now) {
  m_mergeKey = 0;
  return move(m_redo, m_undo, std::move(now), m_bytes);
}

std::optional<AlbumState> EditHistory::move(std::deque<Step>& from, std::deque<Step>& to,
                                            AlbumState now, std::int64_t& bytes) {
  if (from.empty()) return std::nullopt;
  Step taken = std::move(from.back());
  from.pop_back();
  bytes -= taken.bytes;
  // Counted while `now` is still the list's own: the texts that only it brought in (the names
  // of a drop undone) are not counted to the redo step that keeps them from now on.
  Step kept{std::move(now), taken.name, 0};
  AlbumState back = std::move(taken.state);
  kept.bytes = keptBytes(kept.state);
  bytes += kept.bytes;
  to.push_back(std::move(kept));
  return back;
}

void EditHistory::push(std::deque<Step>& to, AlbumState state, const QString& name) {
  Step step{std::move(state), name, 0};
  step.bytes = keptBytes(step.state);
  m_bytes += step.bytes;
  to.push_back(std::move(step));
}

void EditHistory::trim() {
  while (m_undo.size() > 1 && (int(m_undo.size()) > m_limits.steps || m_bytes > m_limits.bytes)) {
    m_bytes -= m_undo.front().bytes;
    m_undo.pop_front();
  }
}

void EditHistory::clear() {
  m_undo.clear();
  m_redo.clear();
  m_bytes = 0;
  m_mergeKey = 0;
}

}  // namespace album
