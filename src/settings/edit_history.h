// The undo and redo of the album's edits. Each step keeps the whole album as it stood before
// an edit (the list with its marks, current entry and numbering, the window's fields, the
// settings), so that taking a step back puts back exactly what was there, whatever the edit
// did; the texts of the entries are shared with the list and with the other steps, so a step
// costs about one entry array.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <optional>

#include "imagelist/image_list.h"
#include "settings/settings_store.h"

namespace album {

struct AlbumState {
  ImageList::State list;
  FormFields fields;  // the window's place and size in it are not part of the work
  Settings settings;
};

// True when the two states hold the same work: the same entries, the same field texts and the
// same settings. Marks, the current entry, the numbering and the window's place and size are
// where the user stands, not what was made: they are put back by a step but make none.
bool sameWork(const AlbumState& a, const AlbumState& b);

// What a state keeps alive beside the list it was taken from, in bytes: its entry array, marks
// and numbering, and the texts only it holds (an entry deleted since). An estimate.
std::int64_t keptBytes(const AlbumState& state);

class EditHistory {
 public:
  struct Limits {
    int steps = 100;
    // Past this the oldest steps go, the newest is always kept: at 100,000 entries a step
    // keeps about 3 MB, so some 40 steps back remain there.
    std::int64_t bytes = std::int64_t(128) << 20;
  };
  EditHistory() : EditHistory(Limits()) {}
  explicit EditHistory(Limits limits) : m_limits(limits) {}

  // Records an edit named `name` that turned `before` into `after`. An edit that changed no
  // work records nothing and returns false. A nonzero `mergeKey` equal to that of the step
  // recorded last, with no other step, undo or redo since, adds this edit to that step
  // (typing into one field is one step). Every step recorded makes the redo steps go.
  bool record(AlbumState before, const AlbumState& after, const QString& name, int mergeKey = 0);

  bool canUndo() const { return !m_undo.empty(); }
  bool canRedo() const { return !m_redo.empty(); }
  // The name of the edit that an undo (redo) takes back (does again); empty when there is none.
  QString undoName() const { return m_undo.empty() ? QString() : m_undo.back().name; }
  QString redoName() const { return m_redo.empty() ? QString() : m_redo.back().name; }
  int undoSteps() const { return int(m_undo.size()); }
  int redoSteps() const { return int(m_redo.size()); }

  // The state to put back for an undo (redo), none when there is no step; `now` is the state
  // as it stands, which the opposite step keeps.
  std::optional<AlbumState> undo(AlbumState now);
  std::optional<AlbumState> redo(AlbumState now);
  void clear();

  // What every step keeps, as keptBytes counted when it was recorded.
  std::int64_t bytes() const { return m_bytes; }

 private:
  struct Step {
    AlbumState state;
    QString name;
    std::int64_t bytes = 0;
  };
  static std::optional<AlbumState> move(std::deque<Step>& from, std::deque<Step>& to,
                                        AlbumState now, std::int64_t& bytes);
  void push(std::deque<Step>& to, AlbumState state, const QString& name);
  void trim();

  Limits m_limits;
  std::deque<Step> m_undo;  // the newest at the back
  std::deque<Step> m_redo;  // the next to redo at the back
  std::int64_t m_bytes = 0;
  int m_mergeKey = 0;  // the key of the step recorded last, while it may still grow
};

}  // namespace album
