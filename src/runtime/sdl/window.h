#pragma once
// The desktop's one window and the surface the view is copied into. The game and the
// bench's bare window program open and present through here, so that what the bench
// measures as the floor is the game's own way of doing it.
#include <SDL.h>

#include <future>
#include <string>
#include <vector>

#include "runtime/image.h"
#include "runtime/sdl/scale_blit.h"

namespace rt {

// Sets SDL's hints and starts its video and events: what is known once the display has
// answered. Empty when it did; else why not.
std::string start_video();

struct OpenedWindow {
  SDL_Window* window = nullptr;  // null when none could be opened; `problem` says why
  std::string problem;
};

// Opens a resizable window, centred on the first display, at the view's largest whole
// scale that keeps it and its frame on that display. After start_video().
OpenedWindow open_window(const std::string& title);

class WindowSurface {
 public:
  WindowSurface(SDL_Window* window, Rgb letterbox) : window_(window), letterbox_(letterbox) {}
  ~WindowSurface();
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;

  // Fetches the window's surface, at the start and again after the window changed size;
  // false when SDL has none to give. Its memory is made ready on a thread of its own
  // meanwhile, done before the next present.
  bool take();
  // The window changed size: its old surface is gone.
  void lose();
  bool ready() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

  // Copies the view into the window, scaled and letterboxed: all of it when `whole` or
  // when nothing of ours is shown yet, else only what changed since the last present, of
  // which nothing lies outside `may_differ`. Needs ready().
  void present(const Image& pixels, bool whole, const std::vector<PixelArea>& may_differ);

 private:
  void present_converted(const Image& pixels);
  void settle();  // waits until the surface's memory is ready

  SDL_Window* window_;
  Rgb letterbox_;
  // The window's own pixels: the view is scaled into them by hand, so no GL library is
  // ever loaded for what is a plain copy of a software frame.
  SDL_Surface* surface_ = nullptr;
  PixelLayout layout_;
  ScaleBlit blit_;
  std::vector<std::uint8_t> shown_;  // the view as last presented
  std::vector<SDL_Rect> rects_;      // the window's changed rectangles, kept from present to present
  std::future<void> preparing_;
};

}  // namespace rt
