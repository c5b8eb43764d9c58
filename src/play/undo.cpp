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
}

void undo_add(ControllerState& c) {
  ++c.mUndo_N;
  c.mUndo_item.set(static_cast<std::size_t>(c.mUndo_N), position_now(c));
}

void undo_undo_move(ControllerState& c) {
  if (c.mUndo_N <= 1) return;
  rt::World& w = c.world();
  player* p = w.first<player>();
  const auto boxes = w.each<box>();
  // The history belongs to the board it was written on: with no figure (a puzzle that
  // was not found) or an entry that does not fit this board's boxes, nothing is touched.
  const auto entry = c.mUndo_item.get(static_cast<std::size_t>(c.mUndo_N - 1));
  if (p == nullptr || !entry || !entry->has_player || entry->boxes.size() != boxes.size()) return;

  --c.mUndo_N;
  // The true count, however long the game: a record is never fewer moves than were made.
  c.mCurrentMoves = entry->moves;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->x = entry->boxes[i].first;
    boxes[i]->y = entry->boxes[i].second;
  }
  p->x = entry->player_x;
  p->y = entry->player_y;
}

}  // namespace tv
