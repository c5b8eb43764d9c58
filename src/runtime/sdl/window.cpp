#include "runtime/sdl/window.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "runtime/canvas.h"
#include "runtime/sdl/start_trace.h"
#include "runtime/sdl/x11_errors.h"
#include "runtime/view_placement.h"

namespace rt {
namespace {

// SDL picks these when no display answers; they show nothing, so the game would run
// unseen. Only someone who asks for one by name gets it.
bool shows_nothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Makes the pages of a new surface ready in one go: a present that finds them missing
// faults them in one at a time, at several times the cost, and for a new window that is
// most of its first present. Only pages wholly inside the pixels are touched.
void prefault(void* pixels, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(pixels);
  const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
  const std::uintptr_t end = (start + bytes) & ~(page - 1);
  // A kernel without it refuses, and the present faults the pages in as before.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)pixels;
  (void)bytes;
#endif
}

}  // namespace

std::string start_video() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
#if defined(__linux__)
  // Xlib reads the locale's whole compose table when SDL opens its input method, which
  // is most of the time SDL takes to start on X11. The game reads keys, never text, so
  // compose sequences mean nothing to it; a table someone chose on purpose still loads.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
  tolerate_late_wakeups();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("no display could be opened: ") + SDL_GetError();
  }
  start_mark("sdl_init");
  if (shows_nothing(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER")) {
    return "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY answers)";
  }
  // X11 has window surfaces of its own; without this SDL would back them with a GL
  // texture. Elsewhere (Wayland has none) SDL's choice stands.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return {};
}

OpenedWindow open_window(const std::string& title) {
  OpenedWindow opened;
  // The window opens where SDL centres it, on the first display; on a small screen at the
  // scale that keeps it, frame and all, on that screen.
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  const int scale = window_scale(usable.w, usable.h);
  opened.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kViewWidth * scale, kViewHeight * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!opened.window) {
    opened.problem = std::string("no window could be opened: ") + SDL_GetError();
    return opened;
  }
  SDL_SetWindowMinimumSize(opened.window, kViewWidth / 2, kViewHeight / 2);
  start_mark("window_shown");
  return opened;
}

WindowSurface::~WindowSurface() { settle(); }

void WindowSurface::settle() {
  if (preparing_.valid()) preparing_.get();
}

void WindowSurface::lose() {
  settle();
  surface_ = nullptr;
}

bool WindowSurface::take() {
  settle();
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) return false;
  const SDL_PixelFormat* f = surface_->format;
  layout_ = PixelLayout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
  shown_.clear();  // a new surface holds nothing of ours yet
  // While the caller makes the frame to present.
  void* pixels = surface_->pixels;
  const auto bytes = static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h);
  preparing_ = std::async(std::launch::async, [pixels, bytes] { prefault(pixels, bytes); });
  return true;
}

// Surfaces of other depths than 32 bits are rare; SDL converts and scales for them.
void WindowSurface::present_converted(const Image& pixels) {
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()),
                                                         pixels.width, pixels.height, 32, pixels.width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!view) return;
  const ViewPlacement p = place_view(surface_->w, surface_->h);
  const Rgb box = letterbox_;
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, (box >> 16) & 255, (box >> 8) & 255, box & 255));
  SDL_Rect r{p.x, p.y, p.w, p.h};
  SDL_BlitScaled(view, nullptr, surface_, &r);
  SDL_FreeSurface(view);
  SDL_UpdateWindowSurface(window_);
}

void WindowSurface::present(const Image& pixels, bool whole, const std::vector<PixelArea>& may_differ) {
  settle();
  whole = whole || shown_.empty();
  const ViewPlacement p = place_view(surface_->w, surface_->h);
  if (surface_->format->BytesPerPixel != 4) return present_converted(pixels);
  std::vector<PixelArea> areas = changed_areas(pixels, shown_, may_differ);
  if (whole) areas.assign(1, PixelArea{0, 0, pixels.width, pixels.height});
  if (areas.empty()) return;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
    shown_.clear();  // nothing was copied: the next present copies the whole view
    return;
  }
  auto* dst = static_cast<std::uint32_t*>(surface_->pixels);
  const int pitch = surface_->pitch / 4;
  if (whole) {
    const Rgb box = letterbox_;
    fill_letterbox(dst, pitch, surface_->w, surface_->h, p, layout_.pack((box >> 16) & 255, (box >> 8) & 255, box & 255));
  }
  for (const PixelArea& area : areas) blit_.blit(pixels, area, p, layout_, dst, pitch);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  rects_.clear();
  for (const PixelArea& area : areas) {
    const PixelArea w = window_area(area, p, pixels.width, pixels.height);
    rects_.push_back(SDL_Rect{w.x0, w.y0, w.x1 - w.x0, w.y1 - w.y0});
  }
  SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

}  // namespace rt
