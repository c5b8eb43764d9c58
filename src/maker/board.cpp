/*
 * Looks at boards in three ways: a flood fill tells whether the player can walk out, a writer
 * turns the solver's masks back into rows of text, and a cropped, smallest-of-eight text serves as
 * a key for finding boards of the same shape. The three functions share no state and leave their
 * input unchanged.
 */
#include "maker/board.h"

#include <algorithm>

namespace maker {

bool is_open(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  auto at = [&](int row, int col) -> char {
    if (row < 0 || row >= height || col < 0) return '%';
    const std::string& line = rows[static_cast<std::size_t>(row)];
    if (col >= static_cast<int>(line.size())) return '%';
    return line[static_cast<std::size_t>(col)];
  };
  auto is_wall = [](char c) { return c == 'X' || c == '#'; };

  int start_row = -1, start_col = -1;
  for (int row = 0; row < height && start_row < 0; ++row) {
    const std::string& line = rows[static_cast<std::size_t>(row)];
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      if (line[static_cast<std::size_t>(col)] == '@' || line[static_cast<std::size_t>(col)] == '+') {
        start_row = row;
        start_col = col;
        break;
      }
    }
  }
  if (start_row < 0) return false;  // no player: nothing can walk off

  int width = 0;
  for (const auto& line : rows) width = std::max(width, static_cast<int>(line.size()));
  // Rows may differ in length, so the marks form a rectangle as wide as the longest row.
  std::vector<char> seen(static_cast<std::size_t>(height * width), 0);
  auto mark = [&](int row, int col) -> bool {  // true when the cell was new
    char& s = seen[static_cast<std::size_t>(row * width + col)];
    if (s) return false;
    s = 1;
    return true;
  };
  std::vector<std::pair<int, int>> todo{{start_row, start_col}};
  mark(start_row, start_col);
  while (!todo.empty()) {
    auto [row, col] = todo.back();
    todo.pop_back();
    for (int d = 0; d < 4; ++d) {
      const int r = row + kDeltaRow[d], c = col + kDeltaCol[d];
      const char ch = at(r, c);
      // This must come before mark: a place beyond the grid or the end of its row also reads as
      // "%", and returning here keeps mark inside seen.
      if (ch == '%') return true;
      if (is_wall(ch)) continue;
      if (mark(r, c)) todo.emplace_back(r, c);
    }
  }
  return false;
}

std::vector<std::string> board_to_rows(const Board& board) {
  std::vector<std::string> rows;
  for (int row = 0; row < board.height; ++row) {
    std::string line;
    for (int col = 0; col < board.width; ++col) {
      const int cell = cell_index(row, col);
      const bool box = board.boxes & bit(cell);
      const bool target = board.targets & bit(cell);
      char c = ' ';
      switch (board.cells[cell]) {
        case Cell::Outside: c = '%'; break;
        case Cell::Wall: c = '#'; break;
        case Cell::Floor:
          if (cell == board.player) c = target ? '+' : '@';
          else if (box) c = target ? '*' : '$';
          else c = target ? '.' : ' ';
          break;
      }
      line.push_back(c);
    }
    while (!line.empty() && line.back() == '%') line.pop_back();
    // Trailing outside cells are gone by now, so a row wholly outside is already empty, and
    // "%%####%%" ends as "####" after two blanks. Outside cells behind the first wall stay "%".
    for (char& c : line) {
      if (c != '%') break;
      c = ' ';
    }
    rows.push_back(line);
  }
  return rows;
}

}  // namespace maker

namespace maker {

std::string canonical_form(const Board& board, bool with_contents) {
  int top = kRows, bottom = -1, left = kCols, right = -1;
  for (int c = 0; c < kCells; ++c) {
    if (board.cells[c] == Cell::Outside) continue;
    top = std::min(top, c / kCols);
    bottom = std::max(bottom, c / kCols);
    left = std::min(left, c % kCols);
    right = std::max(right, c % kCols);
  }
  // No wall or floor at all: there is nothing to crop, and the form is the empty text.
  if (bottom < 0) return {};
  const int h = bottom - top + 1, w = right - left + 1;
  auto symbol = [&](int row, int col) -> char {
    const int cell = cell_index(row + top, col + left);
    if (board.cells[cell] == Cell::Outside) return ' ';
    if (board.cells[cell] == Cell::Wall) return '#';
    // Floor is "_" and not a blank, so that it never reads the same as an outside cell.
    if (!with_contents) return '_';
    const bool box = board.boxes & bit(cell), target = board.targets & bit(cell);
    if (cell == board.player) return target ? '+' : '@';
    if (box) return target ? '*' : '$';
    return target ? '.' : '_';
  };
  std::string best;
  for (int t = 0; t < 8; ++t) {
    // The three bits of t give the eight orientations. The loops run over the turned board and
    // look up the source cell: with h = 3, w = 5 and t = 5, output row 0, column 2 first becomes
    // row 2, column 0, and the column flip makes that row 2, column 4.
    const bool transpose = t & 4, flip_rows = t & 2, flip_cols = t & 1;
    const int out_h = transpose ? w : h, out_w = transpose ? h : w;
    std::string s;
    for (int r = 0; r < out_h; ++r) {
      for (int c = 0; c < out_w; ++c) {
        int row = transpose ? c : r, col = transpose ? r : c;
        if (flip_rows) row = h - 1 - row;
        if (flip_cols) col = w - 1 - col;
        s.push_back(symbol(row, col));
      }
      // The row ends are part of the text, so that boards of 2 by 6 and 3 by 4 cells cannot give
      // the same one.
      s.push_back('|');
    }
    if (best.empty() || s < best) best = s;
  }
  return best;
}

}  // namespace maker
