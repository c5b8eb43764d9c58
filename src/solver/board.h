#pragma once
// The puzzle board as the solver sees it: at most 8 columns by 6 rows, so every cell
// has an index below 48 and a set of boxes fits in one 64-bit mask.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace solver {

inline constexpr int kCols = 8;
inline constexpr int kRows = 6;
inline constexpr int kCells = kCols * kRows;

enum class Cell : std::uint8_t { Outside, Wall, Floor };

// Directions in the order of the move letters "l u r d".
inline constexpr std::array<int, 4> kDeltaCol = {-1, 0, 1, 0};
inline constexpr std::array<int, 4> kDeltaRow = {0, -1, 0, 1};
inline constexpr std::array<char, 4> kStepLetter = {'l', 'u', 'r', 'd'};
inline constexpr std::array<char, 4> kPushLetter = {'L', 'U', 'R', 'D'};

using Mask = std::uint64_t;

inline constexpr Mask bit(int cell) { return Mask{1} << cell; }

struct Board {
  int width = 0;   // longest row
  int height = 0;  // number of rows
  std::array<Cell, kCells> cells{};  // cells beyond the 8 x 6 grid do not exist here
  Mask boxes = 0;
  Mask targets = 0;
  int player = -1;
  int players = 0;   // how many player cells the rows hold
  int box_count = 0;
  int target_count = 0;
  bool fits = false;  // width <= 8 and height <= 6

  bool walkable(int cell) const { return cell >= 0 && cells[cell] == Cell::Floor; }
};

inline int cell_index(int row, int col) { return row * kCols + col; }

// Builds the board from rows as the game's reader delivers them ("X" wall, "%"
// outside, "." target, "$" box, "*" box on target, "@" player, "+" player on
// target, anything else floor). Rows that do not fit are recorded in `fits`;
// only the part inside the 8 x 6 grid is laid out then.
Board board_from_rows(const std::vector<std::string>& rows);

// The neighbour of a cell in direction d, or -1 off the grid.
int neighbour(int cell, int d);

}  // namespace solver
