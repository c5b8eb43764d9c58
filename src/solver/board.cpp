/*
 * Turns text rows into a Board and steps between cells of its fixed grid. board_from_rows first
 * lays out and counts what lies inside the grid, then only counts what lies outside it. The totals
 * therefore describe the whole puzzle, while the masks hold just the part that fits.
 */
#include "solver/board.h"

#include <algorithm>

namespace solver {

int neighbour(int cell, int d) {
  // Row and column are checked apart, so a step left from cell 8 (row 1, column 0) gives column -1
  // and returns -1 instead of wrapping round to cell 7.
  const int row = cell / kCols + kDeltaRow[d];
  const int col = cell % kCols + kDeltaCol[d];
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return -1;
  return cell_index(row, col);
}

Board board_from_rows(const std::vector<std::string>& rows) {
  Board b;
  b.height = static_cast<int>(rows.size());
  for (const auto& r : rows) b.width = std::max(b.width, static_cast<int>(r.size()));
  b.fits = b.width <= kCols && b.height <= kRows;
  // Rows may differ in length: cells past the end of a short row keep this value.
  b.cells.fill(Cell::Outside);
  for (int row = 0; row < std::min(b.height, kRows); ++row) {
    const std::string& line = rows[static_cast<std::size_t>(row)];
    for (int col = 0; col < std::min(static_cast<int>(line.size()), kCols); ++col) {
      const int cell = cell_index(row, col);
      const char c = line[static_cast<std::size_t>(col)];
      switch (c) {
        case 'X':
        case '#': b.cells[cell] = Cell::Wall; break;
        case '%': b.cells[cell] = Cell::Outside; break;
        default: b.cells[cell] = Cell::Floor; break;
      }
      if (c == '$' || c == '*') { b.boxes |= bit(cell); ++b.box_count; }
      if (c == '.' || c == '*' || c == '+') { b.targets |= bit(cell); ++b.target_count; }
      if (c == '@' || c == '+') { b.player = cell; ++b.players; }
    }
  }
  // Player cells that lie beyond the grid still count, so that a second player
  // is not overlooked in a puzzle that is too large anyway.
  for (int row = 0; row < b.height; ++row) {
    const std::string& line = rows[static_cast<std::size_t>(row)];
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      // The first pass has already counted these cells.
      if (row < kRows && col < kCols) continue;
      const char c = line[static_cast<std::size_t>(col)];
      if (c == '@' || c == '+') ++b.players;
      if (c == '$' || c == '*') ++b.box_count;
      if (c == '.' || c == '*' || c == '+') ++b.target_count;
    }
  }
  return b;
}

}  // namespace solver
