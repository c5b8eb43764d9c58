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

#include "app/puzzles/board.h"
#include "app/puzzles/solver.h"

namespace puzzles {

struct GenerateOptions {
  std::uint64_t seed = 1;
  int layouts = 3000;       // random rooms, for the easy and middle puzzles
  int climbs = 4000;        // rooms improved step by step, for the hard ones
  int climb_steps = 500;    // most changes tried per climb
  int max_boxes = 5;        // in a climbed room
  std::size_t max_verify_states = 150000;  // keeps the set quick to prove
};

struct GeneratedPuzzle {
  Board board;  // cropped to its walls
  int moves = 0;
  int pushes = 0;
  std::size_t states = 0;
  std::string author;
};

// Every position of the room with the given targets, grouped by its distance
// (in moves) to a solved position: layer k holds the positions k moves away.
std::vector<std::vector<State>> backward_layers(const Board& room, std::size_t max_states = 0);

// True when every box stands on a target or one straight push (along a clear
// line, with room for the player behind it) from a target.
bool one_push_from_solved(const Board& board);

// Picks the puzzles of the set, in their order; `log` gets progress lines.
std::vector<GeneratedPuzzle> generate(const GenerateOptions& options, std::ostream& log);

// Writes the set in the puzzle file's format, CR LF line endings.
void write_puzzle_file(const std::vector<GeneratedPuzzle>& set, std::ostream& out);

}  // namespace puzzles
