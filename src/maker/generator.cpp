#include "maker/generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>

#include "maker/look_alikes.h"
#include "maker/measures.h"
#include "maker/rng.h"
#include "maker/rooms.h"

namespace maker {
namespace {

const char* const kAuthors[] = {"Torvelo Team", "Lantern Crew", "Quarry Works", "North Dock Group"};

// The tutorial puzzle is a designed lesson, not a random one: an open room with
// two boxes, free floor on all four sides of the player, ten moves.
const std::vector<std::string> kTutorialRows = {"########", "#      #", "#$.  $ #",
                                                "#.  @  #", "#      #", "########"};
const char* const kTutorialAuthor = "Quarry Works";

struct Job {
  int boxes = 2;
  int climb_steps = 0;
};

// One room and its hardest start, or nothing when the room makes no fit puzzle.
std::vector<GeneratedPuzzle> run_job(const GenerateOptions& options, const Job& job, Rng rng) {
  std::vector<GeneratedPuzzle> out;
  Design d;
  d.floor = random_shape(rng, job.boxes * 2 + 4);
  d.targets = random_cells(rng, d.floor, job.boxes);
  if (job.climb_steps > 0) d = climb(rng, d, job.climb_steps, options.max_room_states);
  Board room = room_from_floor(d.floor);
  room.targets = d.targets;
  const auto layers = backward_layers(room, options.max_room_states);
  std::size_t total = 0;
  for (const auto& layer : layers) total += layer.size();
  if (layers.size() < 2 || total > options.max_room_states) return out;
  // The farthest layers hold the hardest starts; a few are tried, nearest the end first.
  for (std::size_t back = 0; back < 3 && back + 1 < layers.size() && out.empty(); ++back) {
    const auto& layer = layers[layers.size() - 1 - back];
    for (int tries = 0; tries < 3; ++tries) {
      const State s = layer[static_cast<std::size_t>(rng.below(static_cast<int>(layer.size())))];
      const Board b = cropped(with_state(room, s));
      if (one_push_from_solved(b)) continue;
      const Measures m = measure(b, options.max_verify_states);
      // A box that never moves is only a wall that looks like a box.
      if (!m.solved || m.gave_up || m.fixed_boxes != 0) continue;
      GeneratedPuzzle g;
      g.board = b;
      g.moves = m.moves;
      g.pushes = m.pushes;
      g.box_changes = m.box_changes;
      g.states = m.reachable;
      g.fixed_boxes = m.fixed_boxes;
      g.greedy = greedy_solvable(b);
      out.push_back(g);
      break;
    }
  }
  return out;
}

// Runs every job on its own seeded generator, so that the result does not
// depend on how the jobs are spread over threads.
std::vector<GeneratedPuzzle> run_jobs(const GenerateOptions& options, const std::vector<Job>& jobs,
                                      std::ostream& log) {
  std::vector<std::vector<GeneratedPuzzle>> results(jobs.size());
  std::atomic<std::size_t> next{0};
  std::mutex log_mutex;
  auto worker = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      results[i] = run_job(options, jobs[i], Rng(options.seed * 1000003u + i));
      if ((i + 1) % 200 == 0) {
        std::lock_guard<std::mutex> lock(log_mutex);
        log << "rooms: " << i + 1 << " of " << jobs.size() << '\n';
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < std::max(1, options.threads); ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
  std::vector<GeneratedPuzzle> pool;
  for (auto& r : results)
    for (auto& g : r) pool.push_back(std::move(g));
  return pool;
}

}  // namespace

std::vector<int> box_plan() {
  // Two boxes to learn on, then three, four, five and six.
  std::vector<int> plan;
  const std::pair<int, int> blocks[] = {{2, 30}, {3, 40}, {4, 45}, {5, 35}, {6, 20}};
  for (auto [boxes, count] : blocks) plan.insert(plan.end(), static_cast<std::size_t>(count), boxes);
  return plan;
}

std::vector<GeneratedPuzzle> generate(const GenerateOptions& options, std::ostream& log) {
  std::vector<int> plan = box_plan();
  plan.resize(static_cast<std::size_t>(std::clamp(options.count, 2, kPuzzleCount)));
  GeneratedPuzzle tutorial;
  tutorial.board = board_from_rows(kTutorialRows);
  {
    const Measures m = measure(tutorial.board);
    tutorial.moves = m.moves;
    tutorial.pushes = m.pushes;
    tutorial.box_changes = m.box_changes;
    tutorial.states = m.reachable;
    tutorial.fixed_boxes = m.fixed_boxes;
    tutorial.greedy = greedy_solvable(tutorial.board);
  }

  std::vector<Job> jobs;
  Rng plan_rng(options.seed);
  for (int boxes = plan.front(); boxes <= plan.back(); ++boxes) {
    const int count = options.rooms * (boxes == 2 ? 2 : boxes) / 4;
    for (int i = 0; i < count; ++i) {
      Job j;
      j.boxes = boxes;
      j.climb_steps = boxes == 2 ? plan_rng.below(options.climb_steps / 4 + 1)
                                 : plan_rng.between(options.climb_steps / 8, options.climb_steps);
      jobs.push_back(j);
    }
  }
  log << "rooms to try: " << jobs.size() << '\n';
  std::vector<GeneratedPuzzle> pool = run_jobs(options, jobs, log);
  log << "pool: " << pool.size() << '\n';

  std::vector<GeneratedPuzzle> set{tutorial};
  LookAlikes taken;
  taken.add(without_fixed_boxes(tutorial.board, tutorial.fixed_boxes), 1);
  std::set<std::string> rooms{canonical_form(tutorial.board, false)};
  std::vector<bool> used(pool.size(), false);
  auto fits = [&](std::size_t i, int number) {
    const GeneratedPuzzle& g = pool[i];
    if (used[i] || (g.greedy && number > 10)) return false;
    if (rooms.count(canonical_form(g.board, false))) return false;
    return taken.match(without_fixed_boxes(g.board, g.fixed_boxes)) < 0;
  };
  // Boards that fill the whole 8 x 6 grid are the easiest way to many
  // positions; past half of the set taken they pay a little, so that rooms of
  // other sizes get their turn.
  auto full_grid = [](const GeneratedPuzzle& g) { return g.board.width == kCols && g.board.height == kRows; };
  int full_taken = 0, all_taken = 0;
  auto take = [&](std::size_t i, int number) {
    full_taken += full_grid(pool[i]) ? 1 : 0;
    ++all_taken;
    used[i] = true;
    taken.add(without_fixed_boxes(pool[i].board, pool[i].fixed_boxes), number);
    rooms.insert(canonical_form(pool[i].board, false));
  };

  // The curve: the reachable positions (in powers of ten) and the box changes
  // of the puzzle at each place rise steadily through the set. Each block of a
  // box count runs from where the block before it ended to a level that its own
  // pool reaches often (its upper quantile), the last block up to nearly the
  // hardest puzzle made. Each place takes the fitting puzzle nearest its aim;
  // late in the set only puzzles that push more than they walk qualify, and the
  // last ten need a long road.
  auto log_states = [](const GeneratedPuzzle& g) {
    return std::log10(static_cast<double>(std::max<std::size_t>(g.states, 1)));
  };
  auto changes = [](const GeneratedPuzzle& g) { return static_cast<double>(g.box_changes); };
  auto quantile = [&](int boxes, double q, auto f) {
    std::vector<double> v;
    for (const auto& g : pool)
      if (g.board.box_count == boxes) v.push_back(f(g));
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
  };
  struct Aim {
    double states, changes;
  };
  std::vector<Aim> block_ends;  // the aim at the start of each block, then at the end of the set
  const int top_boxes = plan.back();
  block_ends.push_back({quantile(plan[1], 0.02, log_states), quantile(plan[1], 0.02, changes)});
  for (int boxes = plan[1]; boxes < top_boxes; ++boxes) {
    block_ends.push_back({std::max(block_ends.back().states, quantile(boxes, options.block_top, log_states)),
                          std::max(block_ends.back().changes, quantile(boxes, options.block_top, changes))});
  }
  block_ends.push_back({std::max(block_ends.back().states, quantile(top_boxes, 0.97, log_states)),
                        std::max(block_ends.back().changes, quantile(top_boxes, 0.97, changes))});
  auto score = [&](const GeneratedPuzzle& g) { return log_states(g) / 0.25 + changes(g); };

  std::size_t first = 1;
  int block_index = 0;
  while (first < plan.size()) {
    const int boxes = plan[first];
    std::size_t end = first;
    while (end < plan.size() && plan[end] == boxes) ++end;
    const int from = static_cast<int>(first) + 1, to = static_cast<int>(end);
    const Aim lo = block_ends[static_cast<std::size_t>(block_index)];
    const Aim hi = block_ends[static_cast<std::size_t>(block_index + 1)];
    // A breather now and then: a puzzle of the same boxes from early in the block.
    auto breather = [&](int number) {
      return number % 10 == 6 && number - from >= 4 && number <= kPuzzleCount - 10;
    };
    std::vector<std::size_t> regular, finale, breathers;
    for (int number = from; number <= to; ++number) {
      double x = to > from ? static_cast<double>(number - from) / (to - from) : 1.0;
      if (breather(number)) x = std::max(0.0, x - 0.6);
      const Aim aim{lo.states + (hi.states - lo.states) * x, lo.changes + (hi.changes - lo.changes) * x};
      const bool last_ten = number > kPuzzleCount - 10;
      std::size_t pick = pool.size();
      double best = 1e18;
      for (std::size_t i = 0; i < pool.size(); ++i) {
        const GeneratedPuzzle& g = pool[i];
        if (g.board.box_count != boxes || used[i]) continue;
        if (number > 100 && g.push_share() < options.late_push_share) continue;
        if (last_ten && g.moves < 100) continue;
        const bool crowded = full_grid(g) && 2 * full_taken > all_taken;
        const double distance = std::abs(log_states(g) - aim.states) / 0.25 +
                                std::abs(changes(g) - aim.changes) + (crowded ? options.full_grid_cost : 0.0);
        if (distance >= best || !fits(i, number)) continue;
        best = distance;
        pick = i;
      }
      if (pick == pool.size()) break;
      take(pick, number);
      (last_ten ? finale : breather(number) ? breathers : regular).push_back(pick);
    }
    const std::size_t taken_here = regular.size() + finale.size() + breathers.size();
    if (taken_here == static_cast<std::size_t>(to - from + 1)) {
      for (auto* part : {&regular, &finale}) {
        std::stable_sort(part->begin(), part->end(),
                         [&](auto a, auto b) { return score(pool[a]) < score(pool[b]); });
      }
      std::size_t next_regular = 0, next_finale = 0, next_breather = 0;
      for (int number = from; number <= to; ++number) {
        if (number > kPuzzleCount - 10) set.push_back(pool[finale[next_finale++]]);
        else if (breather(number)) set.push_back(pool[breathers[next_breather++]]);
        else set.push_back(pool[regular[next_regular++]]);
      }
    } else {  // too few rooms for this block: keep what was found, in no set order
      for (auto* part : {&regular, &breathers, &finale})
        for (auto i : *part) set.push_back(pool[i]);
    }
    log << boxes << " boxes for puzzles " << from << "-" << to << ": " << taken_here
        << " taken, aims from " << lo.states << " / " << lo.changes << " to " << hi.states << " / "
        << hi.changes << '\n';
    if (taken_here != static_cast<std::size_t>(to - from + 1)) break;
    first = end;
    ++block_index;
  }
  Rng author_rng(options.seed);
  for (std::size_t i = 0; i < set.size(); ++i) set[i].author = kAuthors[author_rng.below(4)];
  set[0].author = kTutorialAuthor;
  log << "set " << set.size() << '\n';
  return set;
}

void write_puzzle_file(const std::vector<GeneratedPuzzle>& set, std::ostream& out) {
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (i > 0) out << "\r\n";
    for (const auto& row : board_to_rows(set[i].board)) out << row << "\r\n";
    out << "Title: Level " << i + 1 << "\r\n";
    out << "Author: " << set[i].author << "\r\n";
    out << "Limit: " << set[i].moves << "\r\n";
  }
}

}  // namespace maker
