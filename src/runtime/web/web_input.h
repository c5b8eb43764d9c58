#pragma once
// The browser's input as the engine wants it. Plain functions and small state machines
// with no browser in them, so that they are tested on the desktop like the rest.
#include <array>
#include <deque>
#include <optional>
#include <string_view>

#include "runtime/input.h"

namespace rt::web {

// A KeyboardEvent's `key` (and `code` for keys whose `key` depends on the layout and
// modifiers, such as Shift+1) as the engine's key; nullopt for keys the game never reads.
std::optional<Key> key_from_browser(std::string_view key, std::string_view code);

// The KeyboardEvent `key` the browser gives for a named key ("ArrowLeft", "F1", " "); ""
// for letters and digits, whose `key` depends on the layout. The page's own buttons send
// these, so they come back as the same key.
std::string_view browser_key_name(Key key);

// Whether the page takes the key from the browser (no scrolling, no reload on F5, no
// search on F3...). Shortcuts with Ctrl or Cmd always stay the browser's.
bool page_takes_key(std::string_view key, bool ctrl_or_meta);

// The Gamepad API's standard mapping, as the game numbers its buttons (1..14). Index 0 is
// unused. The triggers are analogue in the browser: a trigger counts as down past half way.
constexpr std::array<int, kPadButtons + 1> kStandardButtonOf = {
    -1, 2, 0, 1, 3, 4, 5, 6, 7, 10, 11, 15, 12, 14, 13};
constexpr double kTriggerDown = 0.5;

// One sampled pad, as the Gamepad API gives it.
struct PadSample {
  bool connected = false;
  std::string_view id;
  int buttons = 0;
  const double* analog = nullptr;  // button values 0..1
  const bool* digital = nullptr;   // buttons pressed
  int axes = 0;
  const double* axis = nullptr;    // -1..1, axis 1 positive downward
};

// Updates held and pressed from a sample of a pad that is connected.
void read_pad(PadState& state, const PadSample& sample);

// Where a point of the page (CSS pixels) falls in the view, clamped to its edges: the
// canvas covers the whole view, scaled by the page.
struct CanvasRect {
  double left = 0, top = 0, width = 0, height = 0;
};
void page_to_view(const CanvasRect& rect, double px, double py, double& vx, double& vy);

// The first finger on the canvas acts as the left button; other fingers are ignored until
// it lifts, so a second finger never moves the pointer or presses again.
class FirstFinger {
 public:
  enum class Act { None, Press, Move, Release };
  Act start(long id);
  Act move(long id) const { return active_ && id == id_ ? Act::Move : Act::None; }
  Act end(long id);
  bool active() const { return active_; }

 private:
  bool active_ = false;
  long id_ = 0;
};

// A key or pointer event of the page, the pointer already in view pixels.
struct PageEvent {
  enum class Type { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove };
  Type type = Type::PointerMove;
  Key key = Key::Space;  // for the key events
  double x = 0, y = 0;   // for the pointer events
};

// The game sees input per frame: a second press within one frame would be lost (the same
// key) or seen together with the first (another key), and a press released within its own
// frame (a quick click, a touchpad tap) would never be seen held, so what acts on a held
// button (a drag's origin, the page buttons, the demo menu's speed rows) would miss it.
// Such an event waits for the next frame, and everything after it waits behind it.
class PageInput {
 public:
  // Takes an event as it arrives: into the frame's input, or into the queue.
  void take(Input& input, const PageEvent& e);
  // At the start of a frame: what waited goes in, up to the next event that must wait.
  void next_frame(Input& input);
  // Forgets what waits (the page lost focus: nothing of it may press later).
  void clear() { waiting_.clear(); }
  bool waiting() const { return !waiting_.empty(); }

 private:
  std::deque<PageEvent> waiting_;
};

}  // namespace rt::web
