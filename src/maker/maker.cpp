/*
 * Drives the versioned maker from a code, in slices or all at once, and turns the result into
 * text. A puzzle is finished only when step() returns true after a start() that accepted the code.
 */
#include "maker/maker.h"

#include "maker/board.h"

namespace maker {

bool PuzzleMaker::start(const PuzzleCode& code) {
  // Cleared before the check, so after a refused code step() and done() report false.
  started_ = false;
  work_ = 0;
  if (!valid(code)) return false;
  code_ = code;
  // Only version 1 so far: a newer one gets a maker of its own here, chosen by version.
  v1_.start(code.difficulty, code.seed);
  started_ = true;
  return true;
}

bool PuzzleMaker::step(std::size_t budget) {
  if (!started_) return false;
  // A budget of 0 would mean no limit to run(), so it becomes 1.
  if (!done()) work_ += v1_.run(budget == 0 ? 1 : budget);
  return done();
}

MadePuzzle make_puzzle(const PuzzleCode& code) {
  PuzzleMaker maker;
  if (!maker.start(code)) return {};
  while (!maker.step(PuzzleMaker::kFrameBudget * 64)) {
  }
  return maker.puzzle();
}

PuzzleCode code_for_seed(Difficulty difficulty, std::uint64_t seed) {
  PuzzleCode code;
  code.version = kCurrentVersion;
  code.difficulty = difficulty;
  code.seed = static_cast<std::uint32_t>(seed % kSeedsV1);
  return code;
}

std::vector<std::string> puzzle_lines(const PuzzleCode& code, const MadePuzzle& puzzle) {
  std::vector<std::string> lines = board_to_rows(puzzle.board);
  lines.push_back("Title: " + code_text(code) + " (" + difficulty_name(code.difficulty) + ")");
  lines.push_back("Author: Torvelo Maker");
  lines.push_back("Limit: " + std::to_string(puzzle.moves));
  return lines;
}

}  // namespace maker
