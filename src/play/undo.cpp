#include "play/undo.h"

#include "play/pieces.h"

namespace tv {
namespace {

int corner(double v) { return static_cast<int>(static_cast<long long>(v)); }

UndoPosition position_now(const ControllerState& c) {
  const rt::World& w = c.world();
  UndoPosition p;
  p.moves = c.mCurrentMoves;
  for (const box* b : w.each<box>()) p.boxes.emplace_back(corner(b->x), corner(b->y));
  if (const player* figure = w.first<player>()) {
    p.has_player = true;
    p.player_x = corner(figure->x);
    p.player_y = corner(figure->y);
  }
  return p;
}

}  // namespace

std::string undo_getline(const ControllerState& c) { return undo_text(position_now(c)); }

void undo_init(ControllerState& c) {
  c.mUndo_N = 1;
  c.mUndo_item.set(1, position_now(c));
  c.redo_after_restart.clear();
}

void undo_add(ControllerState& c) {
  c.redo_after_restart.clear();
  ++c.mUndo_N;
  c.mUndo_item.set(static_cast<std::size_t>(c.mUndo_N), position_now(c));
}

namespace {

// Lays the board out as entry k has it; false, touching nothing, when the history does not
// belong to this board (no figure, as for a puzzle that was not found, or another count
// of boxes).
bool stand_on_entry(ControllerState& c, int k, bool* pushed = nullptr) {
  rt::World& w = c.world();
  player* p = w.first<player>();
  const auto boxes = w.each<box>();
  const auto entry = c.mUndo_item.get(static_cast<std::size_t>(k));
  if (p == nullptr || !entry || !entry->has_player || entry->boxes.size() != boxes.size()) return false;
  bool moved = false;
  // The true count, however long the game: a record is never fewer moves than were made.
  c.mCurrentMoves = entry->moves;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    moved = moved || boxes[i]->x != entry->boxes[i].first || boxes[i]->y != entry->boxes[i].second;
    boxes[i]->x = entry->boxes[i].first;
    boxes[i]->y = entry->boxes[i].second;
  }
  p->x = entry->player_x;
  p->y = entry->player_y;
  c.mUndo_N = k;
  if (pushed) *pushed = moved;
  return true;
}

}  // namespace

void undo_undo_move(ControllerState& c) {
  if (c.mUndo_N <= 1) return;
  stand_on_entry(c, c.mUndo_N - 1);
}

Redone undo_redo_move(ControllerState& c) {
  // Straight after a restart, the board still on its first entry: the history walked
  // before it comes back whole.
  if (c.mUndo_N == 1 && c.mUndo_item.size() == 2 && c.redo_after_restart.size() > 2 &&
      c.redo_after_restart.get(1) == c.mUndo_item.get(1)) {
    c.mUndo_item = std::move(c.redo_after_restart);
  }
  c.redo_after_restart.clear();
  if (c.mUndo_N < 1 || static_cast<std::size_t>(c.mUndo_N) + 1 >= c.mUndo_item.size()) return Redone::nothing;
  bool pushed = false;
  if (!stand_on_entry(c, c.mUndo_N + 1, &pushed)) return Redone::nothing;
  return pushed ? Redone::push : Redone::step;
}

void undo_keep_for_redo(ControllerState& c, UndoHistory walked) {
  if (c.mUndo_N != 1 || walked.size() <= 2 || walked.get(1) != c.mUndo_item.get(1)) return;
  c.redo_after_restart = std::move(walked);
}

}  // namespace tv
