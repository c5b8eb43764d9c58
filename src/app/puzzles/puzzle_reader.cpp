/*
 * Reads the file once, keeping the last nine cleaned lines in a window. A title only puts its
 * number on the waiting list; the next limit line takes the rows out of the window and gives them
 * to every number waiting. Numbers left without a result get a problem text at the end.
 */
#include "app/puzzles/puzzle_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <string>
#include <string_view>

#include "play/puzzle_file.h"

namespace puzzles {
namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The n whose title line this is, exactly as "Title: Level " + n is written; 0 if none.
int title_number(std::string_view line, int count) {
  constexpr std::string_view kTitle = "Title: Level ";
  if (!starts_with(line, kTitle)) return 0;
  const std::string_view digits = line.substr(kTitle.size());
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > count) return 0;
  // from_chars takes leading zeros, so "007" parses as 7, but it differs from "7" and counts as no
  // title.
  return std::to_string(n) == digits ? n : 0;
}

}  // namespace

std::vector<play::PuzzleText> read_all_puzzles(std::istream& in, int count) {
  std::vector<play::PuzzleText> out(static_cast<std::size_t>(std::max(count, 0)));
  std::vector<bool> titled(out.size(), false);
  std::vector<int> waiting;  // titles seen whose limit line has not come yet
  std::deque<std::string> window;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::replace(line.begin(), line.end(), '#', 'X');
    line = play::cleanup(line);
    window.push_back(line);
    // The limit line is already in the window when it is handled, so rows come from at most eight
    // lines before it, blank and title lines included.
    if (window.size() > 9) window.pop_front();
    // Only the first title of a number counts; a later one is treated like any other line.
    if (const int n = title_number(line, count); n > 0 && !titled[static_cast<std::size_t>(n - 1)]) {
      titled[static_cast<std::size_t>(n - 1)] = true;
      waiting.push_back(n);
      continue;
    }
    if (waiting.empty() || !starts_with(line, "Limit")) continue;
    int limit = -1;
    const bool readable = play::parse_limit(line, limit);  // as the game reads it
    std::vector<std::string> rows;
    for (const auto& taken : window) {
      if (taken.empty() || starts_with(taken, "Limit") || starts_with(taken, "Title") ||
          starts_with(taken, "Author")) {
        continue;
      }
      rows.push_back(taken);
    }
    // Titles with no limit line between them share the same rows and limit.
    for (int n : waiting) {
      play::PuzzleText& t = out[static_cast<std::size_t>(n - 1)];
      if (!readable) {
        t.problem = "unreadable limit line for puzzle " + std::to_string(n);
        continue;
      }
      t.found = true;
      t.limit = limit;
      t.rows = rows;
    }
    // Cleared after an unreadable limit too, so a later limit line cannot fill those puzzles.
    waiting.clear();
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].found || !out[i].problem.empty()) continue;
    out[i].problem = titled[i] ? "no limit line after the title of puzzle " + std::to_string(i + 1)
                               : "puzzle " + std::to_string(i + 1) + " not in the puzzle file";
  }
  return out;
}

}  // namespace puzzles
