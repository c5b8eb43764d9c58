#pragma once
// The kept attempt's file, beside the records and in a format of its own:
//
//   torvelo attempt 1              the format's version
//   puzzles 18756-0123456789abcdef the puzzle file it was played on
//   puzzle 150
//   time 83                        the clock, in seconds
//   at 37                          the history entry the board stood on (from 1)
//   moves rrdLU(rrd)uR...          every move of the history after its first entry
//   check 89abcdef01234567         the sum of the lines above, each ending in a newline
//
// The moves are the usual letters (l u r d steps, L U R D pushes), one an entry of the undo
// history, and a walk made in one go (a tapped path, one entry) as its steps in brackets:
// "rR(rrd)lU". The whole history, the moves an undo took back included, replays from them
// on the board as laid out, and only a legal one replays.
#include <optional>
#include <string>
#include <vector>

#include "runtime/storage.h"

namespace tv {

constexpr const char* kAttemptFile = "torvelo.attempt";

struct KeptAttempt {
  std::string puzzles;  // the puzzle file's identity
  int puzzle = 0;
  int time = 0;
  int at = 1;
  std::string moves;

  bool operator==(const KeptAttempt&) const = default;
};

std::vector<std::string> attempt_lines(const KeptAttempt& attempt);
// The attempt the lines hold; nullopt for anything but a whole file of this version whose
// check holds and whose fields make sense (a puzzle of the game, a clock the game shows,
// an entry of the history, moves as above only).
std::optional<KeptAttempt> read_attempt(const std::vector<std::string>& lines);
// How much of the file a reader takes: a line or two more than the format has, and moves
// enough for any attempt a player makes.
rt::ReadLimits attempt_read_limits();

}  // namespace tv
