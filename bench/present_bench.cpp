// Presenting one 640 x 400 frame in a window of a given size: through the window's own
// surface with our scaled blit (what the game does), and through SDL's GL renderer (what
// it did). Needs a display; under bench/desktop.sh it gets an Xvfb screen of 3840 x 2160.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "runtime/canvas.h"
#include "runtime/sdl/scale_blit.h"

namespace {

struct Video {
  bool ok = false;
  Video() {
    // Set before any window surface exists, because SDL reads it when it makes one: 0 asks for a
    // surface without 3D acceleration.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The driver's name is null until the start succeeds, so the order of the two tests matters.
    ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  }
};

bool video_ready(benchmark::State& state) {
  // Built on the first call only; later benchmarks reuse the outcome, a failure included.
  static Video video;
  // This marks the run as failed but doesn't leave the benchmark, so callers must return on false.
  if (!video.ok) state.SkipWithError("no X display");
  return video.ok;
}

// Alternates two frames so that every present has the given area to copy.
struct Frames {
  rt::Image a{640, 400}, b{640, 400};
  explicit Frames() {
    for (std::size_t i = 0; i < b.rgba.size(); ++i) b.rgba[i] = static_cast<std::uint8_t>(i * 7);
  }
  const rt::Image& next(std::int64_t n) const { return n % 2 ? a : b; }
};

// arg 0, 1: the window's size; arg 2: 1 for a whole changed frame, 0 for one board cell.
void BM_PresentSurface(benchmark::State& state) {
  if (!video_ready(state)) return;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Window* window = SDL_CreateWindow("present", 0, 0, w, h, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  // The blit writes 32-bit pixels, so another depth is refused. The surface belongs to the window
  // and isn't freed here.
  if (!surface || surface->format->BytesPerPixel != 4) {
    state.SkipWithError("no 32-bit window surface");
    if (window) SDL_DestroyWindow(window);
    return;
  }
  const rt::PixelLayout layout{surface->format->Rshift, surface->format->Gshift, surface->format->Bshift,
                               surface->format->Amask};
  const rt::ViewPlacement p = rt::place_view(surface->w, surface->h);
  // The cell is 48 x 48 with its far edges exclusive: 271 - 223.
  const rt::PixelArea area = state.range(2) ? rt::PixelArea{0, 0, 640, 400} : rt::PixelArea{223, 56, 271, 104};
  const rt::PixelArea out = rt::window_area(area, p, 640, 400);
  const SDL_Rect r{out.x0, out.y0, out.x1 - out.x0, out.y1 - out.y0};
  Frames frames;
  rt::ScaleBlit blit;
  std::int64_t n = 0;
  for (auto _ : state) {
    // The pitch is in bytes but the pointer steps in 4-byte pixels, hence the division.
    blit.blit(frames.next(n++), area, p, layout, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
    SDL_PumpEvents();
  }
  SDL_DestroyWindow(window);
}

void BM_PresentGl(benchmark::State& state) {
  if (!video_ready(state)) return;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Window* window = SDL_CreateWindow("present", 0, 0, w, h, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  // Each step is tried only if the one before worked, so a null texture stands for a failure in
  // any of the three.
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 640, 400) : nullptr;
  if (!texture) {
    state.SkipWithError("no GL renderer");
  } else {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const rt::ViewPlacement p = rt::place_view(ow, oh);
    const SDL_Rect r{p.x, p.y, p.w, p.h};
    Frames frames;
    std::int64_t n = 0;
    for (auto _ : state) {
      SDL_UpdateTexture(texture, nullptr, frames.next(n++).rgba.data(), 640 * 4);
      // The back buffer's content is undefined after a present, so the bars around the view are
      // cleared every frame.
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, &r);
      SDL_RenderPresent(renderer);
      SDL_PumpEvents();
    }
  }
  // Reverse order of creation, since the texture belongs to the renderer; a run that failed
  // halfway frees just what it made.
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [w, h] : {std::pair{1280, 800}, {1920, 1080}, {3840, 2160}}) {
    b->Args({w, h, 1});
    b->Args({w, h, 0});
  }
  // Wall time, because the X server works in another process and CPU time here would miss it.
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_PresentSurface)->Apply(sizes);
// No third argument: this path uploads the whole frame every time.
BENCHMARK(BM_PresentGl)->Apply([](benchmark::internal::Benchmark* b) {
  for (auto [w, h] : {std::pair{1280, 800}, {1920, 1080}, {3840, 2160}}) b->Args({w, h});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
});

}  // namespace
