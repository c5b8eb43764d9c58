// The tap's path search on an open board and the solve test on a board full of boxes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "game/game.h"
#include "play/board.h"
#include "play/solved.h"
#include "play/tap_to_move.h"
#include "runtime/headless/headless.h"
#include "state/controller_state.h"

namespace {

// 1: walls round an open 6 x 4 floor, the figure in one corner. 2: 23 boxes, all on targets.
const char* kBoards =
    "########\r\n"
    "#@     #\r\n"
    "#      #\r\n"
    "#      #\r\n"
    "#      #\r\n"
    "########\r\n"
    "Title: Level 1\r\n"
    "Author: Bench\r\n"
    "Limit: 1\r\n"
    "\r\n"
    "########\r\n"
    "#@*****#\r\n"
    "#******#\r\n"
    "#******#\r\n"
    "#******#\r\n"
    "########\r\n"
    "Title: Level 2\r\n"
    "Author: Bench\r\n"
    "Limit: 1\r\n";

struct Board {
  tv::Game game;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "torvelo-play-bench";
  std::unique_ptr<rt::Headless> h;

  explicit Board(int puzzle) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Torvelo.txt", std::ios::binary) << kBoards;
    rt::Assets assets = rt::Assets::load(TORVELO_SOURCE_DIR "/assets");
    assets.set_folder(folder);
    h = std::make_unique<rt::Headless>(std::move(assets), rt::Storage(folder), rt::Platform{});
    h->start(tv::game_start(game));
    tv::set_puzzle(tv::ctl(h->world()), puzzle);
  }
  tv::ControllerState& c() { return tv::ctl(h->world()); }
};

void BM_SolveMazeOpenBoard(benchmark::State& state) {
  Board b(1);
  // The far corner of the floor: 8 steps, nearly every cell expanded.
  const double x = 223 + 6 * 48 + 10, y = 56 + 4 * 48 + 10;
  std::size_t steps = 0;
  for (auto _ : state) {
    std::string path = tv::solve_maze(b.c(), x, y);
    steps = path.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_SolveMazeOpenBoard);

void BM_CheckSolvedManyBoxes(benchmark::State& state) {
  Board b(2);
  int solved = 0;
  for (auto _ : state) {
    solved = tv::check_solved(b.h->world());
    benchmark::DoNotOptimize(solved);
  }
  state.counters["boxes"] = static_cast<double>(b.h->world().count<tv::box>());
  state.counters["solved"] = solved;
}
BENCHMARK(BM_CheckSolvedManyBoxes);

}  // namespace
