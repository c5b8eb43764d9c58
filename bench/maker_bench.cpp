// The maker's time per difficulty: a code's puzzle made and its minimum proven, on one core.
//   BM_MakePuzzle/d       one code after another (seeds 0, 1, 2, ...), the mean per puzzle
//   BM_Make200Codes/d     200 codes each once (seeds 0-199): the median, the 90 % point and
//                         the slowest time, and in the label what the puzzles measure, each
//                         measure as fewest-most/median
//   BM_MakerFrameSlice    one slice of PuzzleMaker::kFrameBudget, hard codes: the mean and
//                         the longest slice, what a frame of the game would spend
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "made/made_puzzle.h"
#include "maker/maker.h"

namespace {

using maker::Difficulty;

void BM_MakePuzzle(benchmark::State& state) {
  const auto difficulty = static_cast<Difficulty>(state.range(0));
  std::uint32_t seed = 0;
  long rooms = 0;
  for (auto _ : state) {
    const maker::MadePuzzle p = maker::make_puzzle({1, difficulty, seed++});
    rooms += p.rooms;
    benchmark::DoNotOptimize(p.moves);
  }
  state.counters["rooms"] = benchmark::Counter(static_cast<double>(rooms), benchmark::Counter::kAvgIterations);
  state.SetLabel(maker::difficulty_name(difficulty));
}
BENCHMARK(BM_MakePuzzle)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

std::string spread(const char* name, std::vector<long> v) {
  std::sort(v.begin(), v.end());
  return std::string(" ") + name + " " + std::to_string(v.front()) + "-" + std::to_string(v.back()) + "/" +
         std::to_string(v[v.size() / 2]);
}

void BM_Make200Codes(benchmark::State& state) {
  const auto difficulty = static_cast<Difficulty>(state.range(0));
  std::vector<double> ms;
  std::vector<long> boxes, moves, pushes, share, changes, states;
  for (auto _ : state) {
    ms.clear();
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
      const auto t0 = std::chrono::steady_clock::now();
      const maker::MadePuzzle p = maker::make_puzzle({1, difficulty, seed});
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      boxes.push_back(p.board.box_count);
      moves.push_back(p.moves);
      pushes.push_back(p.pushes);
      share.push_back(100 * p.pushes / p.moves);
      changes.push_back(p.box_changes);
      states.push_back(static_cast<long>(p.states));
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = (ms[99] + ms[100]) / 2;
  state.counters["q90_ms"] = ms[180];
  state.counters["slowest_ms"] = ms.back();
  state.SetLabel(std::string(maker::difficulty_name(difficulty)) + spread("boxes", boxes) + spread("moves", moves) +
                 spread("pushes", pushes) + spread("push%", share) + spread("changes", changes) +
                 spread("states", states));
}
BENCHMARK(BM_Make200Codes)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MakerFrameSlice(benchmark::State& state) {
  maker::PuzzleMaker m;
  std::uint32_t seed = 0;
  m.start({1, Difficulty::Hard, seed});
  double longest = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (m.step(static_cast<std::size_t>(state.range(0)))) m.start({1, Difficulty::Hard, ++seed});
    longest = std::max(longest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["longest_us"] = longest;
}
// The maker's own budget for a frame, and the game's on the puzzle screen.
BENCHMARK(BM_MakerFrameSlice)->Arg(maker::PuzzleMaker::kFrameBudget)->Arg(tv::kMakingWorkPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
