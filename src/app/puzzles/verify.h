#pragma once
// Checks that every puzzle of a puzzle file is sound: read by the game's own
// reader, closed, solvable, and carrying the true minimal number of moves.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "play/puzzle_file.h"

namespace puzzles {

inline constexpr int kPuzzleCount = 170;

struct PuzzleReport {
  int number = 0;
  bool ok = false;
  std::vector<std::string> problems;
  int width = 0, height = 0, boxes = 0;
  int limit = -1;
  int moves = -1, pushes = -1;  // of a move-optimal solution, when one was found
  std::size_t states = 0;
  double ms = 0.0;
};

PuzzleReport verify_puzzle(const play::PuzzleText& text, int number);

struct VerifyReport {
  std::vector<PuzzleReport> puzzles;
  double ms = 0.0;
  bool ok() const;
};

// `read` delivers puzzle n as the game reads it. Besides each puzzle's own
// checks, a puzzle that is an earlier one turned, mirrored or shifted fails.
VerifyReport verify_all(const std::function<play::PuzzleText(int)>& read, int count = kPuzzleCount);

// Prints one line per puzzle and a summary; returns the process exit code.
int print_verify(const VerifyReport& report, std::ostream& out);

}  // namespace puzzles
