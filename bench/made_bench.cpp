// The made puzzles as the game makes them: a slice of kMakingWorkPerFrame positions a
// frame, so a puzzle takes the same frames on every machine and only the time per frame
// differs.
//   BM_MakingFrames/d   codes of seeds 0-199: the frames until the puzzle is made (the
//                       median, the 90 % point and the slowest), and the seconds that is
//                       at 60 frames a second
//   BM_MakingSlice      one frame's slice, hard codes: the mean and the longest
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "made/made_puzzle.h"
#include "maker/maker.h"

namespace {

using maker::Difficulty;

void BM_MakingFrames(benchmark::State& state) {
  const auto difficulty = static_cast<Difficulty>(state.range(0));
  std::vector<long> frames;
  for (auto _ : state) {
    frames.clear();
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
      maker::PuzzleMaker m;
      m.start({1, difficulty, seed});
      long n = 1;
      while (!m.step(tv::kMakingWorkPerFrame)) ++n;
      frames.push_back(n);
    }
  }
  std::sort(frames.begin(), frames.end());
  const double median = (frames[99] + frames[100]) / 2.0;
  state.counters["median_frames"] = median;
  state.counters["q90_frames"] = static_cast<double>(frames[180]);
  state.counters["slowest_frames"] = static_cast<double>(frames.back());
  state.counters["median_s"] = median / 60;
  state.counters["q90_s"] = static_cast<double>(frames[180]) / 60;
  state.counters["slowest_s"] = static_cast<double>(frames.back()) / 60;
  state.SetLabel(maker::difficulty_name(difficulty));
}
BENCHMARK(BM_MakingFrames)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
