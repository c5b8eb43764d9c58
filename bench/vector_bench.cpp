// Whole intro frames at the vector object's heaviest moments, every frame drawn in full.
// BM_ClearOnly (frame_bench.cpp) is the bare clear they compare with.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/game.h"
#include "intro/letter.h"
#include "runtime/headless/headless.h"
#include "shell/commands.h"
#include "shell/controller.h"
#include "vector/object.h"

namespace {

constexpr int kObjectComes = 300 + 236 * 8;  // the scroller's first text has run
constexpr int kLettersFull = 400;             // by then letters span the whole width
constexpr int kWindow = 1000;                 // frames measured before starting over

struct Intro {
  tv::Game game;
  std::filesystem::path storage = std::filesystem::temp_directory_path() / "torvelo-bench-vector";
  std::unique_ptr<rt::Headless> h;

  explicit Intro(bool take_over) {
    std::filesystem::create_directories(storage);
    h = std::make_unique<rt::Headless>(rt::Assets::load(TORVELO_SOURCE_DIR "/assets"),
                                       rt::Storage(storage), rt::Platform{});
    h->start(tv::game_start(game));
    h->run(kObjectComes + kLettersFull);
    if (take_over) {
      tv::cmd_take_over_object(tv::hub(h->world()));
      h->run(1);
    }
    tv::object& o = *h->world().first<tv::object>();
    o.stop_sequence();  // hold the picture still in its heaviest state
    o.mShapeTransform = -1;
    o.mTransform = 0;
    o.timer[0] = o.timer[2] = o.timer[3] = o.timer[4] = o.timer[5] = -1;
  }
  tv::object& object() { return *h->world().first<tv::object>(); }
};

template <class Setup>
void run_frames(benchmark::State& state, bool take_over, Setup setup) {
  auto intro = std::make_unique<Intro>(take_over);
  int frames = 0;
  double letters = 0;
  for (auto _ : state) {
    if (frames == kWindow) {
      state.PauseTiming();
      intro = std::make_unique<Intro>(take_over);
      frames = 0;
      state.ResumeTiming();
    }
    setup(intro->object());
    rt::World& w = intro->h->world();
    w.canvas().redraw_next();
    intro->h->run(1);
    ++frames;
    letters += w.count<tv::letter>();
  }
  state.counters["letters"] = letters / static_cast<double>(state.iterations());
}

// The demo's close-up: the filled, shaded 24plane at zoom 80 under a half flash, turning,
// with the scroller's letters running along the bottom.
void BM_FrameVector24planeCloseUp(benchmark::State& state) {
  run_frames(state, false, [](tv::object& o) {
    o.mShape = 9;
    o.mType = 2;
    o.mZoom = 80;
    o.mFlash = 0.5;
    o.timer[1] = -1;
  });
}
BENCHMARK(BM_FrameVector24planeCloseUp);

// The interactive menu over the filled 12plane at its starting zoom.
void BM_FrameVectorMenu12plane(benchmark::State& state) {
  run_frames(state, true, [](tv::object& o) {
    o.mShape = 7;
    o.mType = 2;
  });
}
BENCHMARK(BM_FrameVectorMenu12plane);

}  // namespace
