#pragma once
// The undo history as the moves that made it, and back. Each entry after the first is one
// step or push of the figure from the entry before, or a walk the figure made in one go (a
// path tapped on the board, several steps for one entry); so the letters of those moves,
// a walk's in brackets, are the whole history, and replaying them through the game's own
// moves checks every one.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "state/controller_state.h"
#include "state/globals.h"
#include "state/undo_history.h"

namespace tv {

// One letter per entry after the first ("l u r d" steps, "L U R D" pushes), a walk made in
// one go as its steps in brackets ("(rrdl)"): a shortest way between its ends over the
// open cells of `maze` (the board's path grid) and the entry's boxes, as the game finds
// its paths. nullopt when two entries are no such move apart or their counts do not follow
// on (no history the game writes).
std::optional<std::string> history_moves(const UndoHistory& history, const std::array<int, kMazeCells>& maze);

// On the board just laid out by set_puzzle: makes every move as the game makes it and then
// takes the last ones back until the board stands on entry `at`, as the history had it.
// The moves reach no one, the tutorial included. False when a move is not what its letter
// says (a wall or a box that cannot move in its way, a step onto a box, a push of nothing,
// a walk through a box or a wall), the text is no list of moves, or a move solves the
// puzzle on the way, which no attempt survives; the board is then wherever the replay
// stopped.
bool replay_moves(ControllerState& c, std::string_view moves, int at);

}  // namespace tv
