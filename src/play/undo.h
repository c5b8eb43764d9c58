#pragma once
// The undo history: one text entry per position reached, in the hub's mUndo_item from
// entry 1, mUndo_N naming the entry of the board as it stands. An entry reads
// "005|271104|319152|223056": the move count (three digits below 1000, in full above),
// then per box in creation order its cell corner as x and y of three digits and a bar,
// then the player. The history keeps the true count whatever it shows.
#include <string>

#include "state/controller_state.h"

namespace tv {

// The entry for the board as it stands now.
std::string undo_getline(const ControllerState& c);
// Starts the history with the position just laid out.
void undo_init(ControllerState& c);
// Records the position after a move (after the move count has grown).
void undo_add(ControllerState& c);
// Takes the last move back: boxes, player and move count; the clock keeps running.
void undo_undo_move(ControllerState& c);

// What a redo did: nothing (no entry after the board's), or it repeated a step or a push.
enum class Redone { nothing, step, push };
// Steps forward again to the entry after the board's, which an undo or a restart left
// until the next move: boxes, player and move count as undo sets them.
Redone undo_redo_move(ControllerState& c);
// After a restart has laid the board out afresh: the history walked before it is kept for
// redo, and the first redo brings it back whole, the board standing on its first entry.
// A history of another board, or one with nothing to redo, is not kept; a move ends it.
void undo_keep_for_redo(ControllerState& c, UndoHistory walked);

}  // namespace tv
