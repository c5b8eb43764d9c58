/*
 * Checks puzzles one at a time, then the set they form. A finding is a line of text in a puzzle's
 * problem list, and the puzzle passes when that list is empty. verify_all runs the single checks
 * in order and compares each board with those before it, using the fixed boxes that the single
 * check measured. The set rules are computed from the finished reports, and print_verify turns
 * everything into a table and an exit code.
 */
#include "app/puzzles/verify.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "maker/board.h"
#include "maker/look_alikes.h"
#include "solver/solver.h"

namespace puzzles {
namespace {

// The outline is the line of the outer wall: a rectangle when the board has no
// outside cell within its bounding box.
bool rectangular_outline(const Board& b) {
  // The bounds start inside out. If no cell lies inside the board they stay so, the loops below do
  // not run, and bottom = -1 makes the result false.
  int top = kRows, bottom = -1, left = kCols, right = -1;
  for (int c = 0; c < kCells; ++c) {
    if (b.cells[c] == Cell::Outside) continue;
    top = std::min(top, c / kCols);
    bottom = std::max(bottom, c / kCols);
    left = std::min(left, c % kCols);
    right = std::max(right, c % kCols);
  }
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (b.cells[cell_index(r, c)] == Cell::Outside) return false;
  return bottom >= 0;
}

// Puzzles from..to (from 1), one value each.
template <typename F>
std::vector<double> values(const std::vector<PuzzleReport>& p, int from, int to, F f) {
  // A range beyond the end of the set is cut short, so a small set gives fewer values or none.
  std::vector<double> v;
  for (int n = from; n <= to && n <= static_cast<int>(p.size()); ++n) v.push_back(f(p[static_cast<std::size_t>(n - 1)]));
  return v;
}

// Takes a copy because it sorts. An even count averages the middle two: 0.1, 0.4, 0.2, 0.3 gives
// 0.25. No values give 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

}  // namespace

// The cheap checks on the board's form come first and collect all their problems; the searches run
// only if there were none. Otherwise moves, pushes and box changes keep their -1 and fixed_boxes
// stays empty.
PuzzleReport verify_puzzle(const play::PuzzleText& text, int number) {
  const auto t0 = std::chrono::steady_clock::now();
  PuzzleReport r;
  r.number = number;
  if (!text.found) {
    // `ok` is still false from its default, so this early return reports a failure.
    r.problems.push_back(text.problem.empty() ? "not found" : text.problem);
    return r;
  }
  r.limit = text.limit;
  const Board b = board_from_rows(text.rows);
  r.width = b.width;
  r.height = b.height;
  r.boxes = b.box_count;
  r.rectangle = rectangular_outline(b);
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
    if (!s.solved) {
      r.problems.push_back("unsolvable");
    } else {
      r.moves = s.moves;
      // The limit must equal the minimum exactly: a lower one cannot be met, a higher one leaves
      // moves to spare.
      if (s.moves != text.limit) {
        r.problems.push_back("limit " + std::to_string(text.limit) + " but the minimum is " +
                             std::to_string(s.moves));
      }
      const Measures m = measure(b, kMeasureBudget);
      // A search that gave up is a problem of its own, and its move count is then not held against
      // the solver's below.
      if (m.gave_up) {
        r.problems.push_back("more than " + std::to_string(kMeasureBudget) +
                             " reachable positions, too many to measure");
      }
      r.pushes = m.pushes;
      r.box_changes = m.box_changes;
      r.states = m.reachable;
      r.fixed_boxes = m.fixed_boxes;
      // Two separate searches must agree on the minimum, so an error in either one shows up here.
      if (!m.gave_up && m.moves != s.moves) r.problems.push_back("the measuring search disagrees on the minimum");
      r.greedy = greedy_solvable(b);
      // The first kWarmUp puzzles may be won this way; for them the flag is only recorded.
      if (r.greedy && number > kWarmUp) r.problems.push_back("won by pushing only toward targets");
    }
  }
  r.ok = r.problems.empty();
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

// An empty report passes, and rules count only if they were asked for.
bool VerifyReport::ok() const {
  for (const auto& p : puzzles) {
    if (!p.ok) return false;
  }
  for (const auto& rule : rules) {
    if (!rule.ok()) return false;
  }
  return true;
}

// Correlates the ranks with the positions, so only the order of the values matters, not their
// size. For 5, 7, 7, 9 the ranks are 1, 2.5, 2.5, 4 and the result is about 0.95.
double rank_correlation(const std::vector<double>& v) {
  const std::size_t n = v.size();
  if (n < 2) return 0.0;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return v[a] < v[b]; });
  std::vector<double> rank(n);
  for (std::size_t i = 0; i < n;) {
    // i to j spans one run of equal values. Entries 1 and 2 in sorted order share (1 + 2) / 2 + 1
    // = 2.5; the + 1 makes ranks start at 1.
    std::size_t j = i;
    while (j + 1 < n && v[order[j + 1]] == v[order[i]]) ++j;
    for (std::size_t k = i; k <= j; ++k) rank[order[k]] = (static_cast<double>(i + j) / 2) + 1;
    i = j + 1;
  }
  // Sharing ranks within a tie keeps their sum, so this one mean holds for the positions and the
  // ranks alike.
  const double mean = (static_cast<double>(n) + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i + 1) - mean, y = rank[i] - mean;
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
  }
  // syy is 0 when all values are equal, which would otherwise divide by zero.
  return syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// Each rule pairs a measured value with its bound; a trailing `false` makes the bound an upper
// one. With no reports the values fall back to 0, so the rules with a lower bound fail.
std::vector<SetRule> set_rules_of(const std::vector<PuzzleReport>& p) {
  const int count = static_cast<int>(p.size());
  auto states = [](const PuzzleReport& r) { return static_cast<double>(r.states); };
  auto changes = [](const PuzzleReport& r) { return static_cast<double>(r.box_changes); };
  auto boxes = [](const PuzzleReport& r) { return static_cast<double>(r.moving_boxes()); };
  std::vector<SetRule> rules;
  rules.push_back({"rank correlation of states with the number", rank_correlation(values(p, 1, count, states)), 0.85});
  rules.push_back({"rank correlation of states, puzzles 11-100", rank_correlation(values(p, 11, 100, states)), 0.6});
  rules.push_back({"rank correlation of box changes with the number", rank_correlation(values(p, 1, count, changes)), 0.85});
  rules.push_back({"rank correlation of box changes, puzzles 11-100", rank_correlation(values(p, 11, 100, changes)), 0.6});
  rules.push_back({"rank correlation of moving boxes with the number", rank_correlation(values(p, 1, count, boxes)), 0.85});
  rules.push_back({"median push share, puzzles 101-170",
                   median(values(p, 101, count, [](const PuzzleReport& r) { return r.push_share(); })), 0.25});
  const auto box_counts = values(p, 1, count, boxes);
  rules.push_back({"puzzles with two moving boxes",
                   static_cast<double>(std::count(box_counts.begin(), box_counts.end(), 2.0)), 40, false});
  // Counts the exceptions among the warm-up puzzles, so a bound of 0 lets none through.
  const auto first = values(p, 1, std::min(count, kWarmUp), boxes);
  rules.push_back({"puzzles 1-10 with other than two moving boxes",
                   static_cast<double>(first.size() - static_cast<std::size_t>(std::count(first.begin(), first.end(), 2.0))), 0, false});
  // One for a shaped board and zero for a rectangle, so the mean is the share: 60 of 170 gives
  // 0.353, just above a third.
  const auto shaped = values(p, 1, count, [](const PuzzleReport& r) { return r.rectangle ? 0.0 : 1.0; });
  rules.push_back({"share of boards whose outline is not a rectangle",
                   shaped.empty() ? 0.0 : std::accumulate(shaped.begin(), shaped.end(), 0.0) / static_cast<double>(shaped.size()), 1.0 / 3});
  // For 170 puzzles this is 161 to 170; the max keeps the start at 1 for sets shorter than ten. An
  // unsolved puzzle here counts as -1 moves and breaks the rule.
  const auto last = values(p, std::max(1, count - 9), count, [](const PuzzleReport& r) { return r.moves; });
  rules.push_back({"fewest moves among the last ten", last.empty() ? 0.0 : *std::min_element(last.begin(), last.end()), 100});
  // A named object, because the reference below must have something to refer to when the set is
  // empty.
  const PuzzleReport none;
  const PuzzleReport& tutorial = p.empty() ? none : p.front();
  rules.push_back({"moves of the first puzzle", static_cast<double>(tutorial.moves), 10, false});
  return rules;
}

VerifyReport verify_all(const std::vector<play::PuzzleText>& texts, bool set_rules) {
  const auto t0 = std::chrono::steady_clock::now();
  VerifyReport report;
  LookAlikes seen;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    const play::PuzzleText& text = texts[i];
    report.puzzles.push_back(verify_puzzle(text, n));
    if (!text.found) continue;
    // Valid only until the next push_back, so it is taken anew for each puzzle.
    PuzzleReport& p = report.puzzles.back();
    const Board b = board_from_rows(text.rows);
    if (b.player < 0 || !b.fits) continue;
    // If the puzzle failed before it was measured, fixed_boxes is 0 and the board is compared with
    // all its boxes.
    const Board reduced = without_fixed_boxes(b, p.fixed_boxes);
    std::string why;
    if (seen.match(reduced, &why) >= 0) {
      p.problems.push_back(why);
      p.ok = false;
    }
    // Added even if it failed or matched, so later puzzles are compared with it too.
    seen.add(reduced, n);
  }
  if (set_rules) {
    report.rules = set_rules_of(report.puzzles);
    if (report.puzzles.size() != static_cast<std::size_t>(kPuzzleCount)) {
      report.rules.push_back({"puzzles in the set", static_cast<double>(report.puzzles.size()), kPuzzleCount});
    }
  }
  report.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

// Puzzle failures and broken rules are counted apart for the summary, but either kind makes the
// exit code 1.
int print_verify(const VerifyReport& report, std::ostream& out) {
  char line[200];
  std::size_t states = 0;
  std::string failed;
  int failures = 0;
  out << "  #  size  boxes  fixed  moves  pushes  push%  changes    states       ms\n";
  for (const auto& p : report.puzzles) {
    std::snprintf(line, sizeof line, "%3d  %dx%d  %5d  %5d  %5d  %6d  %4.0f%%  %7d  %8zu  %7.2f  ", p.number,
                  p.width, p.height, p.boxes, std::popcount(p.fixed_boxes), p.moves, p.pushes, 100 * p.push_share(), p.box_changes,
                  p.states, p.ms);
    out << line << (p.ok ? "ok" : "FAIL");
    for (const auto& problem : p.problems) out << " - " << problem;
    out << '\n';
    states += p.states;
    if (!p.ok) {
      ++failures;
      failed += (failed.empty() ? "" : ", ") + std::to_string(p.number);
    }
  }
  int broken = 0;
  for (const auto& r : report.rules) {
    std::snprintf(line, sizeof line, "%-50s %8.3f  (%s %g)  %s\n", r.name.c_str(), r.value,
                  r.at_least ? "at least" : "at most", r.bound, r.ok() ? "ok" : "FAIL");
    out << line;
    broken += r.ok() ? 0 : 1;
  }
  std::snprintf(line, sizeof line, "%zu puzzles, %d failed, %d set rules broken, %zu states, %.1f ms\n",
                report.puzzles.size(), failures, broken, states, report.ms);
  out << line;
  if (!failed.empty()) out << "failing puzzles: " << failed << '\n';
  return report.ok() ? 0 : 1;
}

}  // namespace puzzles
