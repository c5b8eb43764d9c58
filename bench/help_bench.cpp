// The help's search: the whole work of one answer (positions, time on one core, memory
// held) from the start of puzzles 1, 100 and 170 and from the hardest position found, a
// dead end of puzzle 170 whose lost boxes take the longest; and one frame's slice of it,
// which is what the help adds to a frame while it searches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "app/puzzles/puzzle_reader.h"
#include "help/help_search.h"
#include "solver/analysis.h"

namespace {

const std::vector<solver::Board>& shipped() {
  static const std::vector<solver::Board> all = [] {
    std::ifstream in(TORVELO_SOURCE_DIR "/assets/Torvelo.txt", std::ios::binary);
    std::vector<solver::Board> out;
    for (const auto& t : puzzles::read_all_puzzles(in, 170)) out.push_back(solver::board_from_rows(t.rows));
    return out;
  }();
  return all;
}

// Four pushes from the start of puzzle 170, a dead end: of every position within four
// pushes of any shipped start, the one whose answer takes the most work.
solver::Board hardest() {
  solver::Board b = shipped()[169];
  b.boxes = 18860736512ull;
  b.player = 35;
  return b;
}

solver::Board position(int arg) { return arg == 0 ? hardest() : shipped()[static_cast<std::size_t>(arg - 1)]; }

void BM_HelpWholeAnswer(benchmark::State& state) {
  const solver::Board b = position(static_cast<int>(state.range(0)));
  solver::Analysis a;
  std::size_t frames = 0;
  for (auto _ : state) {
    a.start(b);
    frames = 0;
    while (!a.done()) {
      a.run(tv::kHelpStatesPerFrame);
      ++frames;
    }
    benchmark::DoNotOptimize(a.verdict());
  }
  state.counters["states"] = static_cast<double>(a.states());
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["KiB_held"] = static_cast<double>(a.bytes()) / 1024.0;
  state.counters["dead"] = a.verdict() == solver::Verdict::Dead ? 1 : 0;
}
// 0 stands for the hardest position.
BENCHMARK(BM_HelpWholeAnswer)->Arg(1)->Arg(100)->Arg(170)->Arg(0)->Unit(benchmark::kMillisecond);

// One frame's slice, taken over and over through whole answers: the time per iteration
// is the help's cost in a frame while it searches.
void BM_HelpSlice(benchmark::State& state) {
  const solver::Board b = position(static_cast<int>(state.range(0)));
  solver::Analysis a;
  a.start(b);
  double slowest = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (a.done()) a.start(b);
    a.run(tv::kHelpStatesPerFrame);
    slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["states_per_slice"] = static_cast<double>(tv::kHelpStatesPerFrame);
  state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_HelpSlice)->Arg(170)->Arg(0)->Unit(benchmark::kMicrosecond);

// The first answer of a fresh help, whose set of seen positions starts small and grows to
// what the puzzle needs: the slowest slice is the one that grows it most.
void BM_HelpFirstAnswer(benchmark::State& state) {
  const solver::Board b = position(static_cast<int>(state.range(0)));
  double slowest = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    solver::Analysis a;
    a.start(b);
    while (!a.done()) {
      const auto t0 = std::chrono::steady_clock::now();
      a.run(tv::kHelpStatesPerFrame);
      slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    bytes = a.bytes();
    benchmark::DoNotOptimize(a.verdict());
  }
  state.counters["slowest_slice_us"] = slowest;
  state.counters["KiB_held"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_HelpFirstAnswer)->Arg(1)->Arg(170)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
