#include "runtime/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/sdl/deferred_audio.h"
#include "runtime/sdl/frame_pacer.h"
#include "runtime/sdl/sdl_audio.h"
#include "runtime/sdl/sdl_input.h"
#include "runtime/sdl/start_trace.h"
#include "runtime/sdl/window.h"

namespace rt {
namespace {

constexpr int kGamepadSlots = 12;

std::optional<CalendarDate> utc_today() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#if defined(_WIN32)
  if (gmtime_s(&utc, &now) != 0) return std::nullopt;
#else
  if (gmtime_r(&now, &utc) == nullptr) return std::nullopt;
#endif
  return CalendarDate{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

// The clipboard's text; empty when it holds none.
std::string clipboard_text() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
};

class Desktop {
 public:
  Desktop(const DesktopOptions& options, Assets assets, World::GameStart game_start);
  ~Desktop();
  bool ok() const { return window_ != nullptr; }
  int run();

 private:
  void start_world(Assets assets, World::GameStart game_start);
  void set_icon();
  bool handle(const SDL_Event& e);
  void read_pads();
  void present();
  void finish_start();
  void apply_window_state();
  WindowGeometry geometry() const;

  DesktopOptions options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowSurface> screen_;
  DeferredAudio audio_;
  std::filesystem::path music_folder_;
  // The game's start, made while the window opens; the world is the main thread's from
  // the moment it is taken from here.
  std::future<std::unique_ptr<World>> starting_;
  std::unique_ptr<World> world_;
  Input input_;
  TouchPointer touch_;
  std::array<Pad, kGamepadSlots> pads_{};
  bool quit_ = false;
  bool paste_asked_ = false;  // the game asked for the clipboard in the frame just run
  bool fullscreen_applied_ = false;
  bool pointer_hidden_ = false;
  // An unchanged frame is not presented again, which keeps a still screen nearly free.
  bool must_present_ = true;
};

Desktop::Desktop(const DesktopOptions& options, Assets assets, World::GameStart game_start)
    : options_(options) {
  if (std::string problem = start_video(); !problem.empty()) {
    std::cerr << "Torvelo: " << problem << "\n";
    return;
  }
  // From here the display answers: the game starts (reads its settings, builds the
  // intro, reads the images that shows) while SDL makes and maps the window.
  start_world(std::move(assets), std::move(game_start));
  OpenedWindow opened = open_window(options.title);
  if (!opened.window) {
    std::cerr << "Torvelo: " << opened.problem << "\n";
    return;
  }
  window_ = opened.window;
  screen_ = std::make_unique<WindowSurface>(window_, options.letterbox);
  if (!screen_->take()) {
    std::cerr << "Torvelo: cannot draw into the window: " << SDL_GetError() << "\n";
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  start_mark("surface");
}

void Desktop::start_world(Assets assets, World::GameStart game_start) {
  // The sound device opens after the first frame; the modules are read from here then.
  music_folder_ = assets.folder() / "music";
  std::filesystem::path storage_folder;
  if (char* pref = SDL_GetPrefPath("", options_.app_name.c_str())) {
    storage_folder = pref;
    SDL_free(pref);
  } else {
    std::cerr << "no storage folder; records will not be kept: " << SDL_GetError() << "\n";
  }
  Platform platform;
#if defined(_WIN32)
  platform.kind = PlatformKind::Windows;
#elif defined(__ANDROID__)
  platform.kind = PlatformKind::Android;
#endif
  // A disk that is slow, busy or asleep holds up the writer's thread, never a frame.
  platform.file_writes = FileWrites::on_thread;
  platform.debug_sink = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  };
  platform.utc_today = utc_today;
  // Both are called by the game's frames, on the main thread.
  platform.share_sink = [](const SharedText& shared) { SDL_SetClipboardText(shared.text.c_str()); };
  platform.paste_sink = [this] { paste_asked_ = true; };
  const std::uint64_t seed = SDL_GetPerformanceCounter();
  // Nothing here touches SDL, and until the main thread takes the world nothing there
  // touches the world, the assets or the sound the game asks for.
  starting_ = std::async(std::launch::async, [this, assets = std::move(assets), game_start = std::move(game_start),
                                              storage_folder, platform = std::move(platform), seed]() mutable {
    auto world = std::make_unique<World>(std::move(assets), Storage(storage_folder), audio_,
                                         std::move(platform), seed);
    start_mark("world_made");
    world->start(std::move(game_start));
    start_mark("game_started");
    return world;
  });
}

void Desktop::set_icon() {
  const Assets& assets = world_->assets();
  if (!assets.has(options_.icon_sprite)) return;
  const Sprite& icon = assets.sprite(options_.icon_sprite);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(icon.sheet.rgba.data()), icon.sheet.width, icon.sheet.height, 32,
      icon.sheet.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }
}

Desktop::~Desktop() {
  if (starting_.valid()) starting_.wait();  // a window that failed to open leaves it unclaimed
  world_.reset();
  audio_.attach(nullptr);
  for (auto& pad : pads_) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

WindowGeometry Desktop::geometry() const {
  WindowGeometry g;
  SDL_GetWindowSize(window_, &g.window_w, &g.window_h);
  if (screen_->ready()) {
    g.pixels_w = screen_->width();
    g.pixels_h = screen_->height();
  } else {
    SDL_GetWindowSizeInPixels(window_, &g.pixels_w, &g.pixels_h);
  }
  return g;
}

bool Desktop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; return false;
    case SDL_WINDOWEVENT:
      // A new size brings a new surface; anything may have painted over the old one.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        screen_->lose();
      }
      must_present_ = true;
      return false;
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) return false;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      bool known = false;
      for (const auto& pad : pads_) known = known || (pad.controller && pad.id == id);
      if (known) {
        SDL_GameControllerClose(gc);
        return false;
      }
      auto free_slot = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.controller; });
      if (free_slot == pads_.end()) {
        SDL_GameControllerClose(gc);
        return false;
      }
      const int slot = static_cast<int>(free_slot - pads_.begin());
      *free_slot = Pad{gc, id};
      auto& state = input_.pads[slot];
      state = PadState{};
      state.connected = true;
      const char* name = SDL_GameControllerName(gc);
      state.description = name ? name : "";
      input_.notices.push_back({"gamepad discovered", slot});
      return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      for (int slot = 0; slot < kGamepadSlots; ++slot) {
        if (pads_[slot].controller && pads_[slot].id == e.cdevice.which) {
          SDL_GameControllerClose(pads_[slot].controller);
          pads_[slot] = Pad{};
          input_.pads[slot] = PadState{};
          input_.notices.push_back({"gamepad lost", slot});
        }
      }
      return false;
    case SDL_KEYDOWN:
      if (is_paste(e.key)) input_.pasted = clipboard_text();
      return apply_event(e, geometry(), input_, touch_);
    default:
      return apply_event(e, geometry(), input_, touch_);
  }
}

void Desktop::read_pads() {
  static constexpr SDL_GameControllerButton kButtons[kPadButtons + 1] = {
      SDL_CONTROLLER_BUTTON_INVALID,      SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_A,            SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_Y,            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,
      SDL_CONTROLLER_BUTTON_INVALID,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
      SDL_CONTROLLER_BUTTON_RIGHTSTICK,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_DPAD_UP,      SDL_CONTROLLER_BUTTON_DPAD_LEFT,
      SDL_CONTROLLER_BUTTON_DPAD_DOWN};
  for (int slot = 0; slot < kGamepadSlots; ++slot) {
    SDL_GameController* gc = pads_[slot].controller;
    if (!gc) continue;
    auto& state = input_.pads[slot];
    for (int b = 1; b <= kPadButtons; ++b) {
      bool down;
      if (b == 7 || b == 8) {
        const auto axis = b == 7 ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        down = SDL_GameControllerGetAxis(gc, axis) > 16384;
      } else {
        down = SDL_GameControllerGetButton(gc, kButtons[b]) != 0;
      }
      state.pressed[b] = down && !state.held[b];
      state.held[b] = down;
    }
    state.axis_x = std::clamp(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0, -1.0, 1.0);
    state.axis_y = std::clamp(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0, -1.0, 1.0);
  }
}

void Desktop::present() {
  if (!must_present_ && !world_->frame_changed()) return;
  if (!screen_->ready() && !screen_->take()) return;  // tried again at the next frame that changes
  screen_->present(world_->canvas().pixels(), must_present_, world_->canvas().changed());
  must_present_ = false;
}

// What the first frame does not need waits until it is on screen: the pads' mapping
// database, the sound device and the images the intro has not shown. Pads already plugged
// in announce themselves as new, and the track the game asked for meanwhile starts as the
// device opens. The images are read on a thread of their own while SDL opens the rest;
// it is done before the next frame can ask for one.
void Desktop::finish_start() {
  const Assets& assets = world_->assets();
  auto reading = std::async(std::launch::async, [&assets] { assets.read_all(); });
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::cerr << "Torvelo: no gamepads: " << SDL_GetError() << "\n";
  }
  // Without a device nothing would be heard: no module is read or parsed then, and the
  // game's sound stays with what it asked (libopenmpt's first load is most of the CPU of
  // the first second, and its module most of the heap).
  auto sound = std::make_unique<SdlAudio>(music_folder_);
  if (sound->has_device()) audio_.attach(std::move(sound));
  reading.get();
  for (const auto& problem : assets.problems()) std::cerr << options_.title << ": " << problem << "\n";
}

void Desktop::apply_window_state() {
  const Platform& p = world_->platform();
  if (p.fullscreen != fullscreen_applied_) {
    if (SDL_SetWindowFullscreen(window_, p.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
      fullscreen_applied_ = p.fullscreen;
    } else {
      // Keep the game's idea of the window true when the system refuses.
      world_->platform().fullscreen = fullscreen_applied_;
    }
  }
  if (p.system_pointer_hidden != pointer_hidden_) {
    SDL_ShowCursor(p.system_pointer_hidden ? SDL_DISABLE : SDL_ENABLE);
    pointer_hidden_ = p.system_pointer_hidden;
  }
}

int Desktop::run() {
  world_ = starting_.get();
  start_mark("world_taken");
  set_icon();
  apply_window_state();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  FramePacer pacer(SDL_GetPerformanceCounter(), frequency / kFramesPerSecond);
  bool pressed = false;  // a press is waiting to be seen
  bool started = false;
  int still_frames = 0;  // frames in a row that drew nothing new, with no input between
  std::uint64_t pumped_at = 0;  // when the system's events were last read into SDL's queue
  const auto handle_one = [&](const SDL_Event& e) {
    pressed |= handle(e);
    if (e.type != SDL_WINDOWEVENT) still_frames = 0;  // input, even a move, ends the rest
  };
  bool held_back = false;  // a press or release waits in the queue for the next frame
  // Takes what is queued without asking the system again: at rest every read of the
  // display connection costs more than the frame itself. A second press for the same
  // frame, or the release of this frame's press, stays queued, with all behind it.
  const auto drain = [&] {
    SDL_Event e;
    held_back = false;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      if (waits_for_next_frame(e, input_, touch_)) {
        held_back = true;
        pressed = true;
        return;
      }
      SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
      handle_one(e);
    }
  };
  while (!quit_ && !world_->ended()) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (!pacer.due(now, pressed)) {
      // Sleep until the frame is due or something happens, whichever comes first.
      const bool resting = still_frames >= FramePacer::kRestFrames;
      const double ms = pacer.wait(now, pressed, resting) * 1000.0 / frequency;
      const int wait_ms = std::max(1, static_cast<int>(std::ceil(ms)));
      if (held_back) {
        SDL_Delay(static_cast<Uint32>(wait_ms));  // the queue is not empty: waiting on it would spin
        continue;
      }
      SDL_WaitEventTimeout(nullptr, wait_ms);
      drain();
      pumped_at = SDL_GetPerformanceCounter();
      continue;
    }
    // Frames owed after a rest run back to back on what was just read.
    if (static_cast<double>(now - pumped_at) > frequency / 1000.0) {
      SDL_PumpEvents();
      pumped_at = now;
    }
    drain();
    if (quit_) break;
    pressed = held_back;
    read_pads();
    world_->run_frame(input_);
    if (!started) start_mark("first_frame_drawn");
    input_.next_frame();
    if (paste_asked_) input_.pasted = clipboard_text();
    paste_asked_ = false;
    pacer.ran(now);
    apply_window_state();
    still_frames = world_->frame_changed() || must_present_ ? 0 : still_frames + 1;
    present();
    if (!started) {
      start_mark("first_present");
      started = true;
      finish_start();
      start_mark("pads_and_sound");
    }
  }
  // Closed by its window or ended by the game: what the game keeps is on the disk before
  // the program goes.
  world_->suspend();
  return 0;
}

}  // namespace

int run_desktop(const DesktopOptions& options, Assets assets, World::GameStart game_start) {
  Desktop desktop(options, std::move(assets), std::move(game_start));
  if (!desktop.ok()) return 1;
  return desktop.run();
}

}  // namespace rt
