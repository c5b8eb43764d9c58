#include "app/puzzles/verify.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "app/puzzles/board.h"
#include "app/puzzles/solver.h"

namespace puzzles {

PuzzleReport verify_puzzle(const play::PuzzleText& text, int number) {
  const auto t0 = std::chrono::steady_clock::now();
  PuzzleReport r;
  r.number = number;
  if (!text.found) {
    r.problems.push_back(text.problem.empty() ? "not found" : text.problem);
    return r;
  }
  r.limit = text.limit;
  const Board b = board_from_rows(text.rows);
  r.width = b.width;
  r.height = b.height;
  r.boxes = b.box_count;
  if (text.rows.empty()) r.problems.push_back("no rows");
  if (!b.fits) {
    r.problems.push_back("size " + std::to_string(b.width) + "x" + std::to_string(b.height) +
                         " exceeds 8x6");
  }
  if (b.players != 1) r.problems.push_back(std::to_string(b.players) + " players");
  if (b.box_count == 0) r.problems.push_back("no boxes");
  if (b.box_count != b.target_count) {
    r.problems.push_back(std::to_string(b.box_count) + " boxes but " +
                         std::to_string(b.target_count) + " targets");
  }
  if (b.players >= 1 && is_open(text.rows)) r.problems.push_back("open: the player can walk off");

  if (r.problems.empty()) {
    const SolveResult s = solve(b);
    r.states = s.states;
    if (!s.solved) {
      r.problems.push_back("unsolvable");
    } else {
      r.moves = s.moves;
      r.pushes = s.pushes;
      if (s.moves != text.limit) {
        r.problems.push_back("limit " + std::to_string(text.limit) + " but the minimum is " +
                             std::to_string(s.moves));
      }
    }
  }
  r.ok = r.problems.empty();
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

bool VerifyReport::ok() const {
  for (const auto& p : puzzles) {
    if (!p.ok) return false;
  }
  return true;
}

VerifyReport verify_all(const std::function<play::PuzzleText(int)>& read, int count) {
  const auto t0 = std::chrono::steady_clock::now();
  VerifyReport report;
  std::map<std::string, int> seen;
  for (int n = 1; n <= count; ++n) {
    const play::PuzzleText text = read(n);
    report.puzzles.push_back(verify_puzzle(text, n));
    if (!text.found) continue;
    const std::string form = canonical_form(board_from_rows(text.rows));
    auto [it, fresh] = seen.emplace(form, n);
    if (!fresh) {
      PuzzleReport& p = report.puzzles.back();
      p.problems.push_back("puzzle " + std::to_string(it->second) + " turned, mirrored or shifted");
      p.ok = false;
    }
  }
  report.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

int print_verify(const VerifyReport& report, std::ostream& out) {
  char line[160];
  std::size_t states = 0;
  std::string failed;
  int failures = 0;
  out << "  #  size  boxes  moves  pushes    states       ms\n";
  for (const auto& p : report.puzzles) {
    std::snprintf(line, sizeof line, "%3d  %dx%d  %5d  %5d  %6d  %8zu  %7.2f  ", p.number, p.width,
                  p.height, p.boxes, p.moves, p.pushes, p.states, p.ms);
    out << line << (p.ok ? "ok" : "FAIL");
    for (const auto& problem : p.problems) out << " - " << problem;
    out << '\n';
    states += p.states;
    if (!p.ok) {
      ++failures;
      failed += (failed.empty() ? "" : ", ") + std::to_string(p.number);
    }
  }
  std::snprintf(line, sizeof line, "%zu puzzles, %d failed, %zu states searched, %.1f ms\n",
                report.puzzles.size(), failures, states, report.ms);
  out << line;
  if (!failed.empty()) out << "failing puzzles: " << failed << '\n';
  return report.ok() ? 0 : 1;
}

}  // namespace puzzles
