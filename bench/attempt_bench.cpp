// What keeping the open attempt costs the frame at a move: the history told as moves and
// the file's lines made (the write itself is the file writer's thread's on the desktop),
// and handing them over to that thread.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <random>

#include "attempt/attempt_file.h"
#include "attempt/history_moves.h"
#include "runtime/file_writer.h"
#include "state/undo_history.h"

namespace {

// A walk right and left along a row, a box pushed every tenth move: n moves.
tv::UndoHistory walked(int n) {
  tv::UndoHistory h;
  tv::UndoPosition p;
  p.has_player = true;
  p.player_x = 223 + 48;
  p.player_y = 56 + 48;
  p.boxes = {{223 + 4 * 48, 56 + 2 * 48}, {223 + 5 * 48, 56 + 3 * 48}};
  h.set(1, p);
  for (int move = 1; move <= n; ++move) {
    p.moves = move;
    p.player_x += move % 2 ? 48 : -48;
    if (move % 10 == 0) p.boxes[0].second += move % 20 ? 48 : -48;
    h.set(static_cast<std::size_t>(move) + 1, p);
  }
  return h;
}

void BM_AttemptSnapshot(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const tv::UndoHistory h = walked(n);
  std::array<int, tv::kMazeCells> open;
  open.fill(-1);
  for (auto _ : state) {
    const auto moves = tv::history_moves(h, open);
    auto lines = tv::attempt_lines({"18756-0123456789abcdef", 150, 83, n + 1, *moves});
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AttemptSnapshot)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The frame's side of a write on the desktop: the lines handed to the writer's thread.
void BM_AttemptHandOver(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("torvelo-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  {
    rt::Storage storage(folder);
    rt::FileWriter writer(storage, rt::FileWrites::on_thread);
    const auto lines = tv::attempt_lines({"18756-0123456789abcdef", 150, 83, 101, std::string(100, 'r')});
    for (auto _ : state) writer.put(tv::kAttemptFile, lines);
    state.SetItemsProcessed(state.iterations());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AttemptHandOver)->Unit(benchmark::kMicrosecond);

}  // namespace
