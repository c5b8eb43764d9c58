#pragma once
// The maker: the puzzle a code names, made on the spot and proven minimal. The game runs
// it a slice per frame (PuzzleMaker), the puzzle tool all at once (make_puzzle). The
// code's version is read first and picks that version's maker, so that the puzzles of
// old codes stay as they were when a newer version makes puzzles differently.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "maker/code.h"
#include "maker/maker_v1.h"

namespace maker {

class PuzzleMaker {
 public:
  // Work is counted in positions of the maker's searches. This much takes about 0.35 ms
  // on one core of a desktop, and in the web build on a CPU four times slower 1.5 ms on
  // average, under 4 ms at the longest (bench/maker_web.mjs).
  static constexpr std::size_t kFrameBudget = 10'000;

  // Begins on the puzzle of the code, forgetting any in progress; false, and nothing
  // begun, for a code that is not valid().
  bool start(const PuzzleCode& code);
  // Works for about `budget` positions (a slice ends only between two positions, a few
  // hundred past it at most) and returns done(). The puzzle does not depend on how the
  // work was sliced.
  bool step(std::size_t budget);
  bool done() const { return started_ && v1_.done(); }
  // The puzzle, once done().
  const MadePuzzle& puzzle() const { return v1_.puzzle(); }
  const PuzzleCode& code() const { return code_; }
  // Work done since start().
  std::size_t work() const { return work_; }

 private:
  PuzzleCode code_;
  bool started_ = false;
  std::size_t work_ = 0;
  MakerV1 v1_;
};

// The puzzle of a valid() code, all at once.
MadePuzzle make_puzzle(const PuzzleCode& code);

// A code of the difficulty for a seed of any size (taken modulo the version's seeds).
PuzzleCode code_for_seed(Difficulty difficulty, std::uint64_t seed);

// The made puzzle in the puzzle file's notation: its rows, then its title (the code and
// its difficulty), author and limit lines; no line endings.
std::vector<std::string> puzzle_lines(const PuzzleCode& code, const MadePuzzle& puzzle);

}  // namespace maker
