// The intro at its busiest before the vector object: the logo bursting apart while the
// scroller fills the screen with tilted letters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/game.h"
#include "intro/boxlogo.h"
#include "intro/letter.h"
#include "runtime/headless/headless.h"

namespace {

constexpr int kBurst = 601;     // the first logo's boxes fly apart
constexpr int kWindow = 60;     // frames measured from there before starting over

struct Intro {
  tv::Game game;
  std::filesystem::path storage = std::filesystem::temp_directory_path() / "torvelo-bench-intro";
  std::unique_ptr<rt::Headless> h;

  Intro() {
    std::filesystem::create_directories(storage);
    h = std::make_unique<rt::Headless>(rt::Assets::load(TORVELO_SOURCE_DIR "/assets"),
                                       rt::Storage(storage), rt::Platform{});
    h->start(tv::game_start(game));
    h->run(kBurst);
  }
};

// Every frame drawn in full. After kWindow frames the boxes have mostly fallen away, so the
// run starts over (untimed) at the burst to keep measuring the same picture.
void BM_FrameIntroBurstAndScroller(benchmark::State& state) {
  auto intro = std::make_unique<Intro>();
  int frames = 0;
  double boxes = 0, letters = 0;
  for (auto _ : state) {
    if (frames == kWindow) {
      state.PauseTiming();
      intro = std::make_unique<Intro>();
      frames = 0;
      state.ResumeTiming();
    }
    rt::World& w = intro->h->world();
    w.canvas().redraw_next();
    intro->h->run(1);
    ++frames;
    boxes += w.count<tv::boxlogo>();
    letters += w.count<tv::letter>();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["boxes"] = boxes / n;
  state.counters["letters"] = letters / n;
}
BENCHMARK(BM_FrameIntroBurstAndScroller);

}  // namespace
