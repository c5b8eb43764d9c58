#pragma once
// Makes the puzzle set. Rooms are drawn at random inside the 8 x 6 board; for
// each room a backward search from every solved position (pulling boxes and
// stepping back) gives the exact distance of every position to the goal, and the
// farthest ones are the hardest starts the room has. A seeded run always makes
// the same file.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "maker/board.h"
#include "solver/solver.h"

namespace maker {

// The shipped set: its puzzles, and the first ones, which may still fall to pushing every
// box toward a target.
inline constexpr int kPuzzleCount = 170;
inline constexpr int kWarmUp = 10;

struct GenerateOptions {
  std::uint64_t seed = 1;
  int rooms = 3000;          // rooms tried per box count of two (more for more boxes)
  int climb_steps = 60;      // most changes tried when a room is improved step by step
  int threads = 6;           // the set does not depend on this
  int count = 170;           // puzzles to make, from the first (fewer only for quick runs)
  std::size_t max_room_states = 400000;   // positions of a room's backward search
  std::size_t max_verify_states = 300000; // reachable positions of a start, keeps verify quick
  double late_push_share = 0.27;          // puzzles after the hundredth push at least this much
  double block_top = 0.85;                // a block of a box count ends at this quantile of its pool
  double full_grid_cost = 1.0;            // added to the distance from the aim of a board filling 8 x 6
};

struct GeneratedPuzzle {
  Board board;  // cropped to its walls
  int moves = 0;
  int pushes = 0;       // fewest of any solution with the fewest moves
  int box_changes = 0;  // fewest of any solution with the fewest moves
  std::size_t states = 0;  // reachable positions
  Mask fixed_boxes = 0;
  bool greedy = false;
  std::string author;
  double push_share() const { return moves > 0 ? static_cast<double>(pushes) / moves : 0.0; }
};

// The number of boxes of each puzzle of the set, from puzzle 1.
std::vector<int> box_plan();

// Picks the puzzles of the set, in their order; `log` gets progress lines.
std::vector<GeneratedPuzzle> generate(const GenerateOptions& options, std::ostream& log);

// Writes the set in the puzzle file's format, CR LF line endings.
void write_puzzle_file(const std::vector<GeneratedPuzzle>& set, std::ostream& out);

}  // namespace maker
