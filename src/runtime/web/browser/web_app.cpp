#include "runtime/web/browser/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/web/deferred_audio.h"
#include "runtime/web/frame_pacer.h"
#include "runtime/web/fullscreen_sync.h"
#include "runtime/web/web_input.h"

// The page side of the backend lives in web/torvelo_page.js (Module.torvelo); these are
// the few calls into it.
EM_JS(void, tv_present, (const std::uint8_t* pixels, int width, int height), {
  Module.torvelo.present(pixels, width, height);
});
// Where a whole frame would lie for a pointer at (x, y) of the page: the canvas on a
// desktop, the frame around the piece under the finger on a phone; 0 where the pointer
// acts on nothing of the view (beside the pieces of a phone's layout).
EM_JS(int, tv_pointer_rect, (double x, double y, int phase, double* out), {
  const r = Module.torvelo.pointerRect(x, y, phase);
  if (!r) return 0;
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
  return 1;
});
// Every opening of the page plays with other random numbers.
EM_JS(double, tv_seed, (), { return Math.floor(Math.random() * 4294967296) * 1024 + (Date.now() % 1024); });
EM_JS(int, tv_touch_first, (), { return Module.torvelo.touchFirst() ? 1 : 0; });
// A change to the storage folder, told line by line: begin, each line set, end.
EM_JS(void, tv_storage_begin, (int kind, const char* name, double line_count, const char* fill, int fill_bytes,
                               double max_line_bytes), {
  Module.torvelo.storage.begin(kind, UTF8ToString(name), line_count, Module.torvelo.bytes(fill, fill_bytes),
                               max_line_bytes);
});
EM_JS(void, tv_storage_line, (double index, const char* text, int bytes), {
  Module.torvelo.storage.line(index, Module.torvelo.bytes(text, bytes));
});
EM_JS(void, tv_storage_end, (), { Module.torvelo.storage.end(); });
EM_JS(int, tv_is_fullscreen, (), { return Module.torvelo.isFullscreen() ? 1 : 0; });
EM_JS(void, tv_set_fullscreen, (int on), { Module.torvelo.setFullscreen(!!on); });
EM_JS(void, tv_pointer_hidden, (int hidden), { Module.torvelo.pointerHidden(!!hidden); });
EM_JS(void, tv_ended, (), { Module.torvelo.ended(); });
EM_JS(void, tv_step_time, (double ms), { Module.torvelo.stepTime(ms); });
EM_JS(void, tv_pointer_press, (), { Module.torvelo.stats.presses++; });
EM_JS(void, tv_screen, (const char* name), { Module.torvelo.screen(UTF8ToString(name)); });
// The view's top: on the index, which of its pages is shown.
EM_JS(void, tv_view_top, (double y), { Module.torvelo.viewTop(y); });
// The page lays itself out by them, and its own buttons show them.
EM_JS(void, tv_offered_keys, (const char* names), { Module.torvelo.keys(UTF8ToString(names)); });
EM_JS(void, tv_music_unlock, (), { Module.torvelo.music.unlock(); });
EM_JS(void, tv_music_gesture, (), { Module.torvelo.music.gesture(); });
EM_JS(void, tv_music_play, (const char* path, double volume), {
  Module.torvelo.music.play(UTF8ToString(path), volume);
});
EM_JS(void, tv_music_volume, (double volume), { Module.torvelo.music.volume(volume); });
EM_JS(void, tv_music_stop, (), { Module.torvelo.music.stop(); });
// From a hidden page the phone may take the browser away with no word more, and a closed
// or reloaded page runs nothing after its pagehide: the game is told at either.
extern "C" void tv_page_hidden();
EM_JS(void, tv_watch_hiding, (), {
  document.addEventListener('visibilitychange', () => { if (document.hidden) _tv_page_hidden(); });
  addEventListener('pagehide', () => _tv_page_hidden());
});
// Today in UTC as year * 10000 + month * 100 + day.
EM_JS(int, tv_utc_date, (), {
  const d = new Date();
  return d.getUTCFullYear() * 10000 + (d.getUTCMonth() + 1) * 100 + d.getUTCDate();
});
// What follows "#" in the page's address, cut to `size` bytes with its terminator.
EM_JS(void, tv_address_fragment, (char* out, int size), { stringToUTF8(location.hash.slice(1), out, size); });
EM_JS(void, tv_share, (const char* text, const char* fragment), {
  Module.torvelo.share(UTF8ToString(text), UTF8ToString(fragment));
});
EM_JS(void, tv_ask_paste, (), { Module.torvelo.askPaste(); });
// Text pasted since the last call (the page's paste event, or the clipboard read when the
// game asked), cut to `size` bytes with its terminator; -1 when none came.
EM_JS(int, tv_take_paste, (char* out, int size), {
  const text = Module.torvelo.takePaste();
  if (text === null) return -1;
  return stringToUTF8(text, out, size);
});

namespace rt::web {
namespace {

constexpr int kGamepadSlots = 12;
// Far more than any text the game takes from the clipboard or the address needs.
constexpr int kLongestTextTaken = 256;
// Phones send mouse events of their own after a touch; a touch this recent means a mouse
// event is one of those and not a second press.
constexpr double kSynthesisedMouseMs = 1000;

// The page keeps the folder in memory and carries each change over to IndexedDB, where
// another tab's lines stay as that tab wrote them.
void tell_page(const StorageChange& c) {
  tv_storage_begin(static_cast<int>(c.kind), c.name.c_str(), static_cast<double>(c.line_count), c.fill.data(),
                   static_cast<int>(c.fill.size()), static_cast<double>(c.max_line_bytes));
  if (c.kind == StorageChange::Kind::whole) {
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      tv_storage_line(static_cast<double>(i), c.lines[i].data(), static_cast<int>(c.lines[i].size()));
    }
  }
  for (const auto& [i, text] : c.changes) {
    tv_storage_line(static_cast<double>(i), text.data(), static_cast<int>(text.size()));
  }
  tv_storage_end();
}

class PageMusic : public MusicOutput {
 public:
  explicit PageMusic(std::string folder) : folder_(std::move(folder)) {}
  void unlock() override { tv_music_unlock(); }
  void play(const std::string& track, double volume) override {
    // A name with a dot is a file name already; a plain track name is a module.
    std::string path = folder_ + "/" + track;
    if (track.find('.') == std::string::npos) path += ".mod";
    tv_music_play(path.c_str(), volume);
  }
  void volume(double v) override { tv_music_volume(v); }
  void stop() override { tv_music_stop(); }

 private:
  std::string folder_;
};

class Browser {
 public:
  Browser(const WebOptions& options, Assets assets);
  void start(World::GameStart game_start);
  void suspend() { world_->suspend(); }

 private:
  static void loop(void* self) { static_cast<Browser*>(self)->refresh(); }
  void refresh();
  void read_pads();
  void apply_window_state();
  void gesture();
  void release_everything();
  void offer_keys();
  void take_paste();

  // The page's pointer events into the game's input, in view pixels.
  void pointer(PageEvent::Type type, double page_x, double page_y);

  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL on_blur(int type, const EmscriptenFocusEvent* e, void* self);

  PageMusic music_;
  DeferredAudio audio_;
  std::unique_ptr<World> world_;
  Input input_;
  PageInput page_input_;
  FramePacer pacer_;
  FirstFinger finger_;
  std::array<std::string, kGamepadSlots> pad_ids_{};
  double last_touch_ms_ = -1e9;
  bool mouse_down_ = false;
  std::string screen_;
  double view_top_ = -1;
  std::vector<Key> offered_keys_;

  FullscreenSync fullscreen_;
  bool pointer_hidden_ = false;
};

Browser::Browser(const WebOptions& options, Assets assets)
    : music_(options.music_folder), audio_(music_) {
  Platform platform;
  // A phone or tablet browser: the game lays itself out for touch as on Android.
  const bool touch_first = tv_touch_first() != 0;
  platform.kind = touch_first ? PlatformKind::Android : PlatformKind::Other;
  // A finger leaves no pointer on the screen to mark: the game's image for it shows only
  // once a mouse is used.
  platform.pointer_image_shown = !touch_first;
  platform.debug_sink = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  platform.utc_today = []() -> std::optional<CalendarDate> {
    const int d = tv_utc_date();
    return CalendarDate{d / 10000, d / 100 % 100, d % 100};
  };
  platform.share_sink = [](const SharedText& shared) { tv_share(shared.text.c_str(), shared.fragment.c_str()); };
  platform.paste_sink = [] { tv_ask_paste(); };
  std::array<char, kLongestTextTaken> fragment{};
  tv_address_fragment(fragment.data(), static_cast<int>(fragment.size()));
  platform.address_fragment = fragment.data();
  Storage storage(options.storage_folder);
  storage.on_change = [](const StorageChange& c) { tell_page(c); };
  const auto seed = static_cast<std::uint64_t>(tv_seed());
  world_ = std::make_unique<World>(std::move(assets), std::move(storage), audio_, std::move(platform), seed);
}

void Browser::start(World::GameStart game_start) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &Browser::on_key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &Browser::on_key);
  // Mouse and touch on the page's screen element (the canvas and the black around it),
  // so that a press beside the view counts at the view's edge, as on the desktop.
  emscripten_set_mousedown_callback("#screen", this, 1, &Browser::on_mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, 1, &Browser::on_mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, 1, &Browser::on_mouse);
  emscripten_set_touchstart_callback("#screen", this, 1, &Browser::on_touch);
  emscripten_set_touchmove_callback("#screen", this, 1, &Browser::on_touch);
  emscripten_set_touchend_callback("#screen", this, 1, &Browser::on_touch);
  emscripten_set_touchcancel_callback("#screen", this, 1, &Browser::on_touch);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &Browser::on_blur);

  world_->start(std::move(game_start));
  tv_watch_hiding();
  apply_window_state();
  // 0 frames per second: the browser's animation frames drive the loop.
  emscripten_set_main_loop_arg(&Browser::loop, this, 0, 0);
}

void Browser::refresh() {
  if (world_->ended()) {
    // A page cannot close itself: quitting starts the game afresh, as opening it again
    // would, once the records are safe.
    emscripten_cancel_main_loop();
    tv_ended();
    return;
  }
  const int due = pacer_.due(emscripten_get_now());
  bool changed = false;
  for (int n = 0; n < due && !world_->ended(); ++n) {
    read_pads();
    take_paste();
    const double t0 = emscripten_get_now();
    world_->run_frame(input_);
    tv_step_time(emscripten_get_now() - t0);
    changed = changed || world_->frame_changed();
    if (world_->screen() != screen_) {
      // The page shows which screen is up, for tests and for the page's own styling.
      screen_ = world_->screen();
      tv_screen(screen_.c_str());
    }
    if (world_->view_y != view_top_) {
      view_top_ = world_->view_y;
      tv_view_top(view_top_);
    }
    offer_keys();
    input_.next_frame();
    page_input_.next_frame(input_);
    apply_window_state();
  }
  if (changed) {
    const Image& pixels = world_->canvas().pixels();
    tv_present(pixels.rgba.data(), pixels.width, pixels.height);
  }
}

void Browser::read_pads() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = std::min(emscripten_get_num_gamepads(), kGamepadSlots);
  for (int slot = 0; slot < kGamepadSlots; ++slot) {
    EmscriptenGamepadEvent g{};
    const bool there = slot < count && emscripten_get_gamepad_status(slot, &g) == EMSCRIPTEN_RESULT_SUCCESS &&
                       g.connected;
    PadState& state = input_.pads[static_cast<std::size_t>(slot)];
    const std::string id = there ? std::string(g.id) : std::string();
    if (state.connected && (!there || id != pad_ids_[static_cast<std::size_t>(slot)])) {
      state = PadState{};
      pad_ids_[static_cast<std::size_t>(slot)].clear();
      input_.notices.push_back({"gamepad lost", slot});
    }
    if (!there) continue;
    if (!state.connected) {
      state = PadState{};
      state.connected = true;
      state.description = id;
      pad_ids_[static_cast<std::size_t>(slot)] = id;
      input_.notices.push_back({"gamepad discovered", slot});
    }
    PadSample sample;
    sample.connected = true;
    sample.id = id;
    sample.buttons = std::min(g.numButtons, 64);
    sample.analog = g.analogButton;
    std::array<bool, 64> digital{};
    for (int b = 0; b < sample.buttons; ++b) digital[static_cast<std::size_t>(b)] = g.digitalButton[b] != 0;
    sample.digital = digital.data();
    sample.axes = std::min(g.numAxes, 64);
    sample.axis = g.axis;
    read_pad(state, sample);
  }
}

void Browser::apply_window_state() {
  Platform& p = world_->platform();
  fullscreen_.after_frame(p.fullscreen, tv_is_fullscreen() != 0);
  if (p.system_pointer_hidden != pointer_hidden_) {
    pointer_hidden_ = p.system_pointer_hidden;
    tv_pointer_hidden(pointer_hidden_ ? 1 : 0);
  }
}

void Browser::gesture() {
  audio_.gesture();
  // The page tries again, at any gesture, what it could not load or start at the first.
  tv_music_gesture();
  if (const auto full = fullscreen_.gesture()) tv_set_fullscreen(*full ? 1 : 0);
}

void Browser::offer_keys() {
  const auto& keys = world_->platform().offered_keys;
  if (keys == offered_keys_) return;
  offered_keys_ = keys;
  std::string names;
  for (Key k : keys) {
    if (!names.empty()) names += ' ';
    // The space bar's key is a blank, which would not stand out in a list of names.
    names += k == Key::Space ? std::string_view("Space") : browser_key_name(k);
  }
  tv_offered_keys(names.c_str());
}

void Browser::take_paste() {
  std::array<char, kLongestTextTaken> text{};
  if (tv_take_paste(text.data(), static_cast<int>(text.size())) >= 0) input_.pasted = text.data();
}

void Browser::release_everything() {
  page_input_.clear();
  input_.key_held.fill(false);
  for (auto& pad : input_.pads) pad.held.fill(false);
  if (input_.pointer_held) {
    input_.pointer_held = false;
    input_.pointer_released = true;
  }
  mouse_down_ = false;
  finger_ = FirstFinger{};
}

void Browser::pointer(PageEvent::Type type, double page_x, double page_y) {
  double rect[4];
  const int phase = type == PageEvent::Type::PointerDown ? 0 : type == PageEvent::Type::PointerUp ? 2 : 1;
  if (!tv_pointer_rect(page_x, page_y, phase, rect)) return;
  PageEvent e;
  e.type = type;
  // A bogus position keeps the last one the game was given.
  e.x = input_.pointer_x;
  e.y = input_.pointer_y;
  page_to_view(CanvasRect{rect[0], rect[1], rect[2], rect[3]}, page_x, page_y, e.x, e.y);
  page_input_.take(input_, e);
  if (type == PageEvent::Type::PointerDown) tv_pointer_press();
}

EM_BOOL Browser::on_key(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& b = *static_cast<Browser*>(self);
  const std::string_view name(e->key);
  const auto key = key_from_browser(name, std::string_view(e->code));
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    // Released whatever the modifiers: a key let go while Ctrl is down must not stick.
    if (key) b.page_input_.take(b.input_, PageEvent{PageEvent::Type::KeyUp, *key, 0, 0});
    return EM_FALSE;
  }
  const bool shortcut = e->ctrlKey || e->metaKey;
  if (shortcut) return EM_FALSE;
  if (key && !e->repeat) {
    b.page_input_.take(b.input_, PageEvent{PageEvent::Type::KeyDown, *key, 0, 0});
    // Only inside this event may the page go full screen.
    if (*key == Key::F7) tv_set_fullscreen(b.fullscreen_.f7(tv_is_fullscreen() != 0) ? 1 : 0);
  }
  // Escape is not a gesture that may start sound or full screen.
  if (!key || *key != Key::Escape) b.gesture();
  return page_takes_key(name, shortcut) ? EM_TRUE : EM_FALSE;
}

EM_BOOL Browser::on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& b = *static_cast<Browser*>(self);
  if (emscripten_get_now() - b.last_touch_ms_ < kSynthesisedMouseMs) return EM_FALSE;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      b.world_->platform().pointer_image_shown = true;
      if (e->button != 0) return EM_FALSE;
      b.mouse_down_ = true;
      b.pointer(PageEvent::Type::PointerDown, e->clientX, e->clientY);
      b.gesture();
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button != 0 || !b.mouse_down_) return EM_FALSE;
      b.mouse_down_ = false;
      b.pointer(PageEvent::Type::PointerUp, e->clientX, e->clientY);
      return EM_FALSE;
    default:
      b.world_->platform().pointer_image_shown = true;
      b.pointer(PageEvent::Type::PointerMove, e->clientX, e->clientY);
      return EM_FALSE;
  }
}

EM_BOOL Browser::on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& b = *static_cast<Browser*>(self);
  b.last_touch_ms_ = emscripten_get_now();
  b.world_->platform().pointer_image_shown = false;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    FirstFinger::Act act = FirstFinger::Act::None;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: act = b.finger_.start(t.identifier); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: act = b.finger_.move(t.identifier); break;
      default: act = b.finger_.end(t.identifier); break;
    }
    switch (act) {
      case FirstFinger::Act::Press: b.pointer(PageEvent::Type::PointerDown, t.clientX, t.clientY); break;
      case FirstFinger::Act::Move: b.pointer(PageEvent::Type::PointerMove, t.clientX, t.clientY); break;
      case FirstFinger::Act::Release: b.pointer(PageEvent::Type::PointerUp, t.clientX, t.clientY); break;
      case FirstFinger::Act::None: break;
    }
  }
  // The lift of a finger is what browsers count as a gesture, not its touch.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) b.gesture();
  // Taken from the browser: no scrolling, zooming, long-press menu or mouse events after.
  return EM_TRUE;
}

EM_BOOL Browser::on_blur(int /*type*/, const EmscriptenFocusEvent* /*e*/, void* self) {
  // Keys lifted while the page had no focus never send their keyup.
  static_cast<Browser*>(self)->release_everything();
  return EM_FALSE;
}

// Lives as long as the page: the browser calls into it after main has returned.
Browser* the_browser = nullptr;

}  // namespace

void run_web(const WebOptions& options, Assets assets, World::GameStart game_start) {
  the_browser = new Browser(options, std::move(assets));
  the_browser->start(std::move(game_start));
}

}  // namespace rt::web

extern "C" EMSCRIPTEN_KEEPALIVE void tv_page_hidden() {
  if (rt::web::the_browser) rt::web::the_browser->suspend();
}
