#pragma once
// Checks that every puzzle of a puzzle file is sound: read by the game's own
// reader, closed, solvable, and carrying the true minimal number of moves; that
// after the first ten none falls to pushing every box toward a target, and none
// is an earlier one again. For a whole set it also checks how the set plays
// from first to last: rising state spaces and box changes, rising box counts,
// pushing rather than walking late in the set, and rooms of many shapes.
#include <bit>
#include <ostream>
#include <string>
#include <vector>

#include "maker/generator.h"
#include "maker/measures.h"
#include "play/puzzle_file.h"

namespace puzzles {

// The tool speaks the maker's words, and through them the solver's: boards, masks,
// measures, the set's size.
using namespace maker;
// Measuring walks every reachable position; beyond this many a puzzle is too
// large for the set (and for memory) and fails instead.
inline constexpr std::size_t kMeasureBudget = 4'000'000;  // the puzzles that may still be won by pushing toward targets

struct PuzzleReport {
  int number = 0;
  bool ok = false;
  std::vector<std::string> problems;
  int width = 0, height = 0, boxes = 0;
  int limit = -1;
  int moves = -1;
  int pushes = -1;       // fewest of any solution with the fewest moves
  int box_changes = -1;  // fewest of any solution with the fewest moves
  std::size_t states = 0;  // reachable positions, as measure() counts them
  bool greedy = false;     // can be won pushing only toward targets
  bool rectangle = false;  // the outline of the board is a full rectangle
  Mask fixed_boxes = 0;    // boxes that never move
  double ms = 0.0;
  double push_share() const { return moves > 0 ? static_cast<double>(pushes) / moves : 0.0; }
  // A box that never moves is only a wall to the player.
  int moving_boxes() const { return boxes - std::popcount(fixed_boxes); }
};

PuzzleReport verify_puzzle(const play::PuzzleText& text, int number);

// What the whole set must show, and what it shows.
struct SetRule {
  std::string name;
  double value = 0.0;
  double bound = 0.0;
  bool at_least = true;  // value >= bound, else value <= bound
  bool ok() const { return at_least ? value >= bound : value <= bound; }
};

struct VerifyReport {
  std::vector<PuzzleReport> puzzles;
  std::vector<SetRule> rules;  // empty unless the set rules were asked for
  double ms = 0.0;
  bool ok() const;
};

// Entry n - 1 of `texts` is puzzle n. With `set_rules` the rules for a whole set
// of kPuzzleCount puzzles are checked as well.
VerifyReport verify_all(const std::vector<play::PuzzleText>& texts, bool set_rules);

// Spearman's rank correlation of the values with their positions 1, 2, ...;
// tied values share their mean rank. 0 for fewer than two values or no spread.
double rank_correlation(const std::vector<double>& values);

// The set rules over the given reports (puzzle n at entry n - 1).
std::vector<SetRule> set_rules_of(const std::vector<PuzzleReport>& puzzles);

// Prints one line per puzzle, the rules and a summary; returns the exit code.
int print_verify(const VerifyReport& report, std::ostream& out);

}  // namespace puzzles
