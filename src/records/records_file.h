#pragma once
// The records of the 170 puzzles: the hub's table mPuzzleList and the records file, one
// nine-character record a line ("050|120|0": best moves, best seconds, optimal flag).
#include <string>

#include "state/controller_state.h"

namespace tv {

// The record as every reader takes it: a text that is not of the nine-character form
// (too short, moves or seconds not three digits) counts as no record.
std::string record_or_none(const std::string& record);
// Best moves and best seconds of a record, 999 when there is none.
int record_moves(const std::string& record);
int record_time(const std::string& record);

// Fills the table from the records file, creating the file when it is missing at the
// run's first start. Once the run knows its records, a file that is gone or cannot be read
// leaves the table with them.
void load_game(ControllerState& c);
// Brings the records file to its 170 lines (creating it when missing), keeping every
// line it has. Atomic: the old file stays whole when the write fails. A change that
// could not be written stays the truth for the run and is written with the next one.
void save_game(ControllerState& c);
// Sets mSave_Moves and mSave_Time from puzzle n's stored record.
void get_puzzle_save(ControllerState& c, int n);
// Keeps the better moves and the better time of the attempt just solved, then writes
// puzzle n's line of the file (no other line changes).
void write_puzzle_save(ControllerState& c, int n);
// Clears puzzle n's record and writes its line.
void clearwrite_puzzle_save(ControllerState& c, int n);
// 0 unsolved, 1 solved, 2 solved within the puzzle's minimum.
int is_solved(const std::string& record);
// The index text after the puzzle number: "034 01:05", "-TUTORIAL-" or "-EMPTY-".
std::string get_index_line(const std::string& record, int n);

}  // namespace tv
