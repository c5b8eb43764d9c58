#pragma once
// Puzzles written in a test as they stand in the puzzle file, read by the game's own
// reader, so that fixtures look like the file.
#include <sstream>
#include <string>
#include <vector>

#include "maker/board.h"
#include "play/puzzle_file.h"

namespace test {

inline std::vector<std::string> rows_of(const std::vector<std::string>& file_rows) {
  std::ostringstream text;
  for (const auto& r : file_rows) text << r << "\r\n";
  text << "Title: Level 1\r\nAuthor: Test\r\nLimit: 0\r\n";
  std::istringstream in(text.str());
  return play::read_puzzle_text(in, 1).rows;
}

inline solver::Board board_of(const std::vector<std::string>& file_rows) {
  return solver::board_from_rows(rows_of(file_rows));
}

}  // namespace test
