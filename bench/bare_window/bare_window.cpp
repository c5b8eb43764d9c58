// The floor under the desktop game's start: a bare SDL program that opens its window as
// the game does (the same hints, flags, size and surface, through the same code), presents
// one frame and idles. Each key it is given changes the patch where the game's move
// counter stands, so bench/desktop.sh measures key -> pixels on it as on the game.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "runtime/canvas.h"
#include "runtime/sdl/start_trace.h"
#include "runtime/sdl/window.h"

namespace {

void fill(rt::Image& image, int x0, int y0, int x1, int y1, rt::Rgb colour) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = (colour >> 16) & 255;
      p[1] = (colour >> 8) & 255;
      p[2] = colour & 255;
      p[3] = 255;
    }
  }
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  rt::start_mark("main");
  if (std::string problem = rt::start_video(); !problem.empty()) {
    std::fprintf(stderr, "bare window: %s\n", problem.c_str());
    return 1;
  }
  rt::OpenedWindow opened = rt::open_window("bare window");
  if (!opened.window) {
    std::fprintf(stderr, "bare window: %s\n", opened.problem.c_str());
    return 1;
  }
  rt::WindowSurface screen(opened.window, 0x000000);
  if (!screen.take()) {
    std::fprintf(stderr, "bare window: no surface: %s\n", SDL_GetError());
    return 1;
  }
  rt::start_mark("surface");
  // Not black, so that the probe tells the frame from an empty window.
  rt::Image frame(rt::kViewWidth, rt::kViewHeight);
  fill(frame, 0, 0, frame.width, frame.height, 0x101830);
  const rt::PixelArea patch{32, 176, 160, 192};
  screen.present(frame, true, {});
  rt::start_mark("first_present");

  bool lit = false;
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    bool whole = false;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen.lose();
      whole = true;
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      lit = !lit;
      fill(frame, patch.x0, patch.y0, patch.x1, patch.y1, lit ? 0xFFFFFF : 0x101830);
    } else {
      continue;
    }
    if (!screen.ready() && !screen.take()) continue;
    screen.present(frame, whole, {patch});
  }
  SDL_DestroyWindow(opened.window);
  SDL_Quit();
  return 0;
}
