#pragma once
// The puzzle file: rows in the usual box-pushing notation, then "Title: Level n",
// "Author: ..." and "Limit: m" lines. The reader keeps a window of the last nine
// lines and takes the rows from it once the limit line of the wanted puzzle shows up.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace play {

struct PuzzleText {
  bool found = false;
  std::vector<std::string> rows;  // after the "#" -> "X" and leading-blank replacements
  int limit = -1;
  std::string problem;            // why it was not found, for the debug output
};

// Blanks before the first other character, and blanks that directly follow a "%",
// become "%": they stand outside the puzzle.
std::string cleanup(std::string_view line);

// The limit of a "Limit: m" line: the number from the seventh character on, blanks
// around it allowed; false (and `out` untouched) when there is none to read.
bool parse_limit(std::string_view line, int& out);

// Reads puzzle n from a stream positioned at the start of the file.
PuzzleText read_puzzle_text(std::istream& in, int n);

// Reads puzzle n from a file; a file that cannot be opened counts as "not found".
PuzzleText read_puzzle_file(const std::string& path, int n);

}  // namespace play
