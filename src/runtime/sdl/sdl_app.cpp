#include "runtime/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

#include "runtime/sdl/sdl_audio.h"
#include "runtime/view_placement.h"

namespace rt {
namespace {

constexpr int kGamepadSlots = 12;

std::optional<Key> key_of(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    default: break;
  }
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  }
  return std::nullopt;
}

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
};

class Desktop {
 public:
  Desktop(const DesktopOptions& options, Assets assets);
  ~Desktop();
  bool ok() const { return window_ && renderer_ && texture_; }
  int run(World::GameStart game_start);

 private:
  void handle(const SDL_Event& e);
  void read_pads();
  void present();
  void apply_window_state();
  void set_pointer(int wx, int wy);

  DesktopOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<World> world_;
  Input input_;
  std::array<Pad, kGamepadSlots> pads_{};
  bool quit_ = false;
  bool fullscreen_applied_ = false;
  bool pointer_hidden_ = false;
  // An unchanged frame is not presented again, which keeps a still screen nearly free.
  bool must_present_ = true;
};

Desktop::Desktop(const DesktopOptions& options, Assets assets) : options_(options) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::cerr << "cannot start SDL: " << SDL_GetError() << "\n";
    return;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kViewWidth * 2, kViewHeight * 2,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::cerr << "cannot open a window: " << SDL_GetError() << "\n";
    return;
  }
  SDL_SetWindowMinimumSize(window_, kViewWidth / 2, kViewHeight / 2);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::cerr << "cannot draw into the window: " << SDL_GetError() << "\n";
    return;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                               kViewWidth, kViewHeight);
  if (assets.has(options.icon_sprite)) {
    const Sprite& icon = assets.sprite(options.icon_sprite);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.sheet.rgba.data()), icon.sheet.width, icon.sheet.height, 32,
        icon.sheet.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      SDL_SetWindowIcon(window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  audio_ = std::make_unique<SdlAudio>(assets.folder() / "music");

  std::filesystem::path storage_folder;
  if (char* pref = SDL_GetPrefPath("", options.app_name.c_str())) {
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
  platform.debug_sink = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  };
  const std::uint64_t seed = SDL_GetPerformanceCounter();
  world_ = std::make_unique<World>(std::move(assets), Storage(storage_folder), *audio_,
                                   std::move(platform), seed);
}

Desktop::~Desktop() {
  world_.reset();
  audio_.reset();
  for (auto& pad : pads_) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Desktop::set_pointer(int wx, int wy) {
  int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const double px = wx * (out_w / static_cast<double>(std::max(win_w, 1)));
  const double py = wy * (out_h / static_cast<double>(std::max(win_h, 1)));
  // Positions in the letterbox are clamped to the view's edge: the game never sees a
  // pointer beyond its 640 x 400 pixels.
  window_to_view(place_view(out_w, out_h), px, py, input_.pointer_x, input_.pointer_y);
}

void Desktop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: must_present_ = true; break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        if (auto k = key_of(e.key.keysym.sym)) {
          input_.key_held[static_cast<int>(*k)] = true;
          input_.key_pressed[static_cast<int>(*k)] = true;
        }
      }
      break;
    case SDL_KEYUP:
      if (auto k = key_of(e.key.keysym.sym)) input_.key_held[static_cast<int>(*k)] = false;
      break;
    case SDL_MOUSEMOTION: set_pointer(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        set_pointer(e.button.x, e.button.y);
        input_.pointer_pressed = true;
        input_.pointer_held = true;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        set_pointer(e.button.x, e.button.y);
        input_.pointer_released = true;
        input_.pointer_held = false;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) break;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      bool known = false;
      for (const auto& pad : pads_) known = known || (pad.controller && pad.id == id);
      if (known) {
        SDL_GameControllerClose(gc);
        break;
      }
      auto free_slot = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.controller; });
      if (free_slot == pads_.end()) {
        SDL_GameControllerClose(gc);
        break;
      }
      const int slot = static_cast<int>(free_slot - pads_.begin());
      *free_slot = Pad{gc, id};
      auto& state = input_.pads[slot];
      state = PadState{};
      state.connected = true;
      const char* name = SDL_GameControllerName(gc);
      state.description = name ? name : "";
      input_.notices.push_back({"gamepad discovered", slot});
      break;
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
      break;
    default: break;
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
  const Image& pixels = world_->canvas().pixels();
  if (!must_present_ && !world_->frame_changed()) return;
  must_present_ = false;
  SDL_UpdateTexture(texture_, nullptr, pixels.rgba.data(), pixels.width * 4);
  const Rgb box = options_.letterbox;
  SDL_SetRenderDrawColor(renderer_, (box >> 16) & 255, (box >> 8) & 255, box & 255, 255);
  SDL_RenderClear(renderer_);
  int out_w = 1, out_h = 1;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const ViewPlacement p = place_view(out_w, out_h);
  const SDL_Rect r{p.x, p.y, p.w, p.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &r);
  SDL_RenderPresent(renderer_);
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

int Desktop::run(World::GameStart game_start) {
  world_->start(std::move(game_start));
  apply_window_state();
  const double tick = static_cast<double>(SDL_GetPerformanceFrequency()) / kFramesPerSecond;
  double next_frame = static_cast<double>(SDL_GetPerformanceCounter());
  while (!quit_ && !world_->ended()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) break;
    const double now = static_cast<double>(SDL_GetPerformanceCounter());
    if (now + 0.5 * tick < next_frame) {
      // Not due yet: sleep, don't spin.
      const double wait_ms = (next_frame - now) * 1000.0 / SDL_GetPerformanceFrequency();
      SDL_Delay(static_cast<Uint32>(std::max(1.0, wait_ms - 1.0)));
      continue;
    }
    // After a long stall (a dragged window, a suspended laptop) start afresh instead of
    // racing through the missed frames.
    if (now - next_frame > 5 * tick) next_frame = now;
    read_pads();
    world_->run_frame(input_);
    input_.next_frame();
    next_frame += tick;
    apply_window_state();
    present();
  }
  return 0;
}

}  // namespace

int run_desktop(const DesktopOptions& options, Assets assets, World::GameStart game_start) {
  Desktop desktop(options, std::move(assets));
  if (!desktop.ok()) return 1;
  return desktop.run(std::move(game_start));
}

}  // namespace rt
