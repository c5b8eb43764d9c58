#include "attempt/attempt_file.h"

#include <charconv>
#include <string_view>

#include "attempt/check_sum.h"
#include "state/constants.h"

namespace tv {
namespace {

constexpr std::string_view kVersion = "torvelo attempt 1";
constexpr std::size_t kLines = 7;
// Four million moves: hours of play at a move a second, far beyond any attempt.
constexpr std::size_t kMostMoveBytes = std::size_t{1} << 22;
constexpr int kMostTime = 999;  // the clock stops there

std::uint64_t sum_of(const std::vector<std::string>& lines, std::size_t count) {
  std::uint64_t sum = kCheckSeed;
  for (std::size_t i = 0; i < count; ++i) {
    sum = check_sum(lines[i], sum);
    sum = check_sum("\n", sum);
  }
  return sum;
}

// The value after "key ", or nullopt when the line has another key.
std::optional<std::string_view> field(std::string_view line, std::string_view key) {
  if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ') {
    return std::nullopt;
  }
  return line.substr(key.size() + 1);
}

std::optional<int> number(std::optional<std::string_view> text, int lo, int hi) {
  if (!text || text->empty()) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  if (ec != std::errc() || end != text->data() + text->size() || v < lo || v > hi) return std::nullopt;
  return v;
}

// Entries after the first that the moves make: a letter each, or a walk in brackets of one
// or more steps; nullopt for anything else.
std::optional<int> entries_of(std::string_view moves) {
  int entries = 0;
  for (std::size_t i = 0; i < moves.size(); ++i, ++entries) {
    if (moves[i] != '(') {
      if (std::string_view("lurdLURD").find(moves[i]) == std::string_view::npos) return std::nullopt;
      continue;
    }
    const std::size_t end = moves.find(')', i);
    if (end == std::string_view::npos || end == i + 1) return std::nullopt;
    // A walk pushes nothing: steps only.
    if (moves.substr(i + 1, end - i - 1).find_first_not_of("lurd") != std::string_view::npos) return std::nullopt;
    i = end;
  }
  return entries;
}

}  // namespace

std::vector<std::string> attempt_lines(const KeptAttempt& a) {
  std::vector<std::string> lines = {
      std::string(kVersion),
      "puzzles " + a.puzzles,
      "puzzle " + std::to_string(a.puzzle),
      "time " + std::to_string(a.time),
      "at " + std::to_string(a.at),
      "moves " + a.moves,
  };
  lines.push_back("check " + check_text(sum_of(lines, lines.size())));
  return lines;
}

std::optional<KeptAttempt> read_attempt(const std::vector<std::string>& lines) {
  if (lines.size() != kLines || lines[0] != kVersion) return std::nullopt;
  const auto check = field(lines[6], "check");
  if (!check || *check != check_text(sum_of(lines, kLines - 1))) return std::nullopt;
  KeptAttempt a;
  const auto puzzles = field(lines[1], "puzzles");
  const auto puzzle = number(field(lines[2], "puzzle"), 1, kPuzzles);
  const auto time = number(field(lines[3], "time"), 0, kMostTime);
  const auto moves = field(lines[5], "moves");
  if (!puzzles || puzzles->empty() || !puzzle || !time || !moves) return std::nullopt;
  const auto entries = entries_of(*moves);
  if (!entries) return std::nullopt;
  const auto at = number(field(lines[4], "at"), 1, *entries + 1);
  if (!at) return std::nullopt;
  a.puzzles = *puzzles;
  a.puzzle = *puzzle;
  a.time = *time;
  a.at = *at;
  a.moves = *moves;
  return a;
}

rt::ReadLimits attempt_read_limits() {
  rt::ReadLimits limits;
  limits.max_lines = kLines + 1;
  limits.max_line_bytes = kMostMoveBytes + 16;
  limits.max_scan_bytes = kMostMoveBytes + 1024;
  return limits;
}

}  // namespace tv
