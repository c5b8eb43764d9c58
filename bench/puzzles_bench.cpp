// Reading a large puzzle file for verify: one pass against the game's reader run
// once per puzzle, each scan from the top.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/puzzles/puzzle_reader.h"
#include "app/puzzles/verify.h"
#include "play/puzzle_file.h"

namespace {

// About 10 MB: numbered puzzles beyond the set first, then the shipped set, so
// that every one of its puzzles lies at the far end of the file.
const std::string& big_file() {
  static const std::string file = [] {
    std::ifstream in(TORVELO_SOURCE_DIR "/assets/Torvelo.txt", std::ios::binary);
    const std::string set((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    for (int n = 1000; out.size() < 10'000'000; ++n) {
      out += "########\r\n#@$  . #\r\n########\r\nTitle: Level " + std::to_string(n) +
             "\r\nAuthor: Bench\r\nLimit: 3\r\n\r\n";
    }
    return out + set;
  }();
  return file;
}

void BM_ReadAllPuzzlesOnePass(benchmark::State& state) {
  const std::string& file = big_file();
  for (auto _ : state) {
    std::istringstream in(file);
    auto texts = puzzles::read_all_puzzles(in, puzzles::kPuzzleCount);
    benchmark::DoNotOptimize(texts);
  }
  state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ReadAllPuzzlesOnePass)->Unit(benchmark::kMillisecond);

void BM_ReadAllPuzzlesOneScanEach(benchmark::State& state) {
  const std::string& file = big_file();
  for (auto _ : state) {
    for (int n = 1; n <= puzzles::kPuzzleCount; ++n) {
      std::istringstream in(file);
      auto text = play::read_puzzle_text(in, n);
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(BM_ReadAllPuzzlesOneScanEach)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
