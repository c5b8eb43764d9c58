// The undo history over a long game: the time to add an entry and the bytes a move costs.
#include <benchmark/benchmark.h>

#include "state/undo_history.h"

namespace {

// Every iteration fills a new history, so the timing includes all of its growth.
void BM_UndoHistoryLongGame(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  constexpr int kMoves = 12500;
  std::size_t bytes = 0;
  for (auto _ : state) {
    tv::UndoHistory h;
    tv::UndoPosition p;
    p.has_player = true;
    for (int i = 0; i < boxes; ++i) p.boxes.emplace_back(223 + 48 * (i % 8), 56 + 48 * (i / 8));
    for (int move = 1; move <= kMoves; ++move) {
      p.moves = move;
      p.player_x = 223 + 48 * (move % 8);
      // Two moves out of three change only the player and the move count. Testing boxes first also
      // keeps the modulo below from dividing by zero.
      if (boxes > 0 && move % 3 == 0) {
        int& x = p.boxes[static_cast<std::size_t>(move) % p.boxes.size()].first;
        // Steps one column right and wraps after the eighth: 511 becomes 559, and 559 becomes 223.
        x = 223 + (x - 223 + 48) % (8 * 48);
      }
      h.set(static_cast<std::size_t>(move), p);
    }
    bytes = h.bytes();
    benchmark::DoNotOptimize(h);
  }
  state.counters["bytes_per_move"] = static_cast<double>(bytes) / kMoves;
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_UndoHistoryLongGame)->Arg(0)->Arg(2)->Arg(10)->Arg(23);

}  // namespace
