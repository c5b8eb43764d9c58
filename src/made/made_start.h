#pragma once
// The ways to a made puzzle: the day's, a new one of a difficulty, one by its code, and
// the one the page's address names. Each sets the hub's made puzzle and opens the puzzle
// screen, which makes it (or plays it at once when it is the one made last).
#include <optional>
#include <string_view>

#include "maker/code.h"
#include "state/controller_state.h"

namespace tv {

void play_made_puzzle(ControllerState& c, const maker::PuzzleCode& code);
// Nothing where the platform gives no date.
void play_daily_puzzle(ControllerState& c);
// A fresh code, from the game's own random numbers, so that a replay gets the same one.
void play_new_puzzle(ControllerState& c, maker::Difficulty difficulty);

// The index opens: its current puzzle is the one it had before the made puzzle.
void leave_made_puzzle(ControllerState& c);
// The page was opened at an address with "#play=CODE": that puzzle, once a run, at the
// first index. True when it goes there.
bool take_address_request(ControllerState& c);
// The code an address fragment names ("play=A4CR-8JTB"); none for any other fragment.
std::optional<maker::PuzzleCode> code_of_fragment(std::string_view fragment);

}  // namespace tv
