// Whole frames of the game, headless: every instance's step and all drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/game.h"
#include "index/swiper.h"
#include "runtime/headless/headless.h"
#include "state/controller_state.h"

namespace {

struct Running {
  tv::Game game;
  std::filesystem::path storage = std::filesystem::temp_directory_path() / "torvelo-bench";
  std::unique_ptr<rt::Headless> h;

  explicit Running(const char* screen) {
    std::filesystem::create_directories(storage);
    h = std::make_unique<rt::Headless>(rt::Assets::load(TORVELO_SOURCE_DIR "/assets"),
                                       rt::Storage(storage), rt::Platform{});
    h->start(tv::game_start(game));
    h->run(60);
    if (std::string(screen) != "intro") {
      h->world().goto_screen(screen);
      h->run(1);
    }
  }
};

// Every frame is drawn in full here, as if something on screen had moved; a frame that
// repeats the last one costs only its steps (BM_FrameUnchanged).
void BM_FrameIntro(benchmark::State& state) {
  Running r("intro");
  for (auto _ : state) {
    r.h->world().canvas().redraw_next();
    r.h->run(1);
  }
  state.counters["instances"] = static_cast<double>(r.h->world().all().size());
}
BENCHMARK(BM_FrameIntro);

void BM_FramePuzzle(benchmark::State& state) {
  Running r("puzzle");
  for (auto _ : state) {
    r.h->world().canvas().redraw_next();
    r.h->run(1);
  }
  state.counters["instances"] = static_cast<double>(r.h->world().all().size());
}
BENCHMARK(BM_FramePuzzle);

void BM_FrameIndex(benchmark::State& state) {
  Running r("index");
  for (auto _ : state) {
    r.h->world().canvas().redraw_next();
    r.h->run(1);
  }
  state.counters["instances"] = static_cast<double>(r.h->world().all().size());
}
BENCHMARK(BM_FrameIndex);

void BM_FrameUnchanged(benchmark::State& state) {
  Running r("index");
  for (auto _ : state) r.h->run(1);
  state.counters["instances"] = static_cast<double>(r.h->world().all().size());
}
BENCHMARK(BM_FrameUnchanged);

// The intro as it plays on, from its second second: most of its frames change only in
// part (the logo, later the scroller and the object), and are drawn only there.
void BM_FrameIntroUnchanged(benchmark::State& state) {
  Running r("intro");
  for (auto _ : state) r.h->run(1);
  state.counters["instances"] = static_cast<double>(r.h->world().all().size());
}
BENCHMARK(BM_FrameIntroUnchanged);

// The index while its pages scroll: every frame moves the view by the swiper's 48 pixels.
void BM_FrameIndexScrolling(benchmark::State& state) {
  Running r("index");
  r.h->run(60);
  tv::swiper* pages = r.h->world().first<tv::swiper>();
  double step = 48;
  for (auto _ : state) {
    if (pages->y + step < 0 || pages->y + step > tv::kLastPageTop) step = -step;
    pages->y += step;
    r.h->run(1);
  }
}
BENCHMARK(BM_FrameIndexScrolling);

// The frames a key brings on the puzzle screen: the figure steps and the step is undone,
// two frames that change a few cells and the move counter. They draw only what changed.
void BM_FramePuzzleStep(benchmark::State& state) {
  Running r("puzzle");
  r.game.g.mController = 0;
  auto tap = [&r](rt::Key k) {
    r.h->input().key_held[static_cast<int>(k)] = r.h->input().key_pressed[static_cast<int>(k)] = true;
    r.h->run(1);
    r.h->input().key_held[static_cast<int>(k)] = false;
  };
  tap(rt::Key::Right);
  if (r.game.g.mController != 0 || tv::ctl(r.h->world()).mCurrentMoves != 1) {
    state.SkipWithError("the figure did not step");
    return;
  }
  tap(rt::Key::F1);
  for (auto _ : state) {
    tap(rt::Key::Right);
    tap(rt::Key::F1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FramePuzzleStep);

void BM_ClearOnly(benchmark::State& state) {
  rt::Canvas canvas;
  for (auto _ : state) {
    canvas.clear(0x101830);
    benchmark::DoNotOptimize(canvas.pixels().rgba.data());
  }
}
BENCHMARK(BM_ClearOnly);

}  // namespace
