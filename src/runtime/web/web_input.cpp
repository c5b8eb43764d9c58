/*
 * Turns browser keys, pointer events, pad samples and page coordinates into the engine's own input
 * values. PageInput writes an event straight into the frame's Input, or queues it when that frame
 * already holds a press it would blur; waits decides this and apply does the writing, for new and
 * queued events alike. The pressed and released flags for keys and pointer are set here but not
 * cleared, so they have to be reset between frames before next_frame runs, or a queued release
 * would go on waiting.
 */
#include "runtime/web/web_input.h"

#include <algorithm>
#include <cmath>

#include "runtime/canvas.h"

namespace rt::web {
namespace {

struct Named {
  std::string_view key;
  Key value;
};

constexpr Named kNamedKeys[] = {
    {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right},   {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},   {"PageUp", Key::PageUp},      {"PageDown", Key::PageDown},
    {" ", Key::Space},          {"Enter", Key::Return},       {"Escape", Key::Escape},
    {"Backspace", Key::Backspace}, {"F1", Key::F1},           {"F2", Key::F2},
    {"F3", Key::F3},            {"F4", Key::F4},              {"F5", Key::F5},
    {"F6", Key::F6},            {"F7", Key::F7},            {"F8", Key::F8},
    {"F9", Key::F9},
    // Old browsers' names.
    {"Left", Key::Left},        {"Right", Key::Right},        {"Up", Key::Up},
    {"Down", Key::Down},        {"Spacebar", Key::Space},     {"Esc", Key::Escape},
};

// Relies on the Key values for A to Z and for 0 to 9 being consecutive: 'c' gives Key::A + 2, and
// 'C' the same key.
std::optional<Key> letter_or_digit(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
  return std::nullopt;
}

// A release waits just for a press of its own key or of the pointer, so that the press is seen
// held for a frame. A new press waits for any press already in the frame.
bool waits(const PageEvent& e, const Input& input) {
  using T = PageEvent::Type;
  const auto k = static_cast<std::size_t>(e.key);
  switch (e.type) {
    case T::KeyDown:
    case T::PointerDown:
      return input.any_press();
    case T::KeyUp: return input.key_pressed[k];
    case T::PointerUp: return input.pointer_pressed;
    case T::PointerMove: return false;
  }
  return false;
}

void apply(const PageEvent& e, Input& input) {
  using T = PageEvent::Type;
  const auto k = static_cast<std::size_t>(e.key);
  switch (e.type) {
    case T::KeyDown:
      input.key_held[k] = true;
      input.key_pressed[k] = true;
      break;
    case T::KeyUp: input.key_held[k] = false; break;
    case T::PointerDown:
      input.pointer_x = e.x;
      input.pointer_y = e.y;
      input.pointer_pressed = true;
      input.pointer_held = true;
      break;
    case T::PointerUp:
      input.pointer_x = e.x;
      input.pointer_y = e.y;
      input.pointer_released = true;
      input.pointer_held = false;
      break;
    case T::PointerMove:
      input.pointer_x = e.x;
      input.pointer_y = e.y;
      break;
  }
}

}  // namespace

void PageInput::take(Input& input, const PageEvent& e) {
  // The queue is checked first because order matters: a release that could go in now must still
  // stay behind an earlier press that is waiting.
  if (waiting_.empty() && !waits(e, input)) {
    apply(e, input);
  } else if (e.type == PageEvent::Type::PointerMove && waiting_.back().type == PageEvent::Type::PointerMove) {
    waiting_.back() = e;  // only where the pointer ends up counts: the queue stays short
  } else {
    waiting_.push_back(e);
  }
}

void PageInput::next_frame(Input& input) {
  // Each applied event changes the answer for the next one. With the flags reset, a queue of up,
  // down, up applies the first two and leaves the last for the following frame.
  while (!waiting_.empty() && !waits(waiting_.front(), input)) {
    apply(waiting_.front(), input);
    waiting_.pop_front();
  }
}

std::optional<Key> key_from_browser(std::string_view key, std::string_view code) {
  for (const auto& n : kNamedKeys) {
    if (n.key == key) return n.value;
  }
  // Shift+1 may arrive as "!" with the code "Digit1": the character matches nothing here, so the
  // code below decides and gives 1.
  if (key.size() == 1) {
    if (auto k = letter_or_digit(key[0])) return k;
  }
  // Shifted digits and letters under other layouts: the physical key still names them.
  if (code.size() == 4 && code.substr(0, 3) == "Key") return letter_or_digit(code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return letter_or_digit(code[5]);
  if (code == "Space") return Key::Space;
  if (code == "NumpadEnter") return Key::Return;
  return std::nullopt;
}

std::string_view browser_key_name(Key key) {
  // The table lists today's names before the old browsers' ones.
  for (const auto& n : kNamedKeys) {
    if (n.value == key) return n.key;
  }
  return {};
}

bool page_takes_key(std::string_view key, bool ctrl_or_meta) {
  if (ctrl_or_meta) return false;
  static constexpr std::string_view kTaken[] = {
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", " ", "Spacebar", "ArrowLeft", "ArrowRight",
      "ArrowUp", "ArrowDown", "Left", "Right", "Up", "Down", "Backspace", "PageUp", "PageDown"};
  // Enter, Escape, letters and digits are not in the list, so the answer for them is false
  // although the game can read them.
  return std::find(std::begin(kTaken), std::end(kTaken), key) != std::end(kTaken);
}

void read_pad(PadState& state, const PadSample& sample) {
  for (int b = 1; b <= kPadButtons; ++b) {
    const int i = kStandardButtonOf[static_cast<std::size_t>(b)];
    bool down = false;
    if (i >= 0 && i < sample.buttons) {
      const bool trigger = b == 7 || b == 8;
      const double value = sample.analog ? sample.analog[i] : 0.0;
      const bool digital = sample.digital && sample.digital[i];
      // For a trigger the analogue value wins: at 0.3 it is up even if the browser reports it
      // pressed. For other buttons either signal is enough.
      down = trigger ? (value > kTriggerDown || (digital && !sample.analog)) : (digital || value > kTriggerDown);
    }
    const auto k = static_cast<std::size_t>(b);
    // Compares with the previous sample, so it must come before held is overwritten.
    state.pressed[k] = down && !state.held[k];
    state.held[k] = down;
  }
  auto axis = [&](int i) {
    // An absent axis reads as centred; NaN must be caught here, as the clamp would let it through.
    if (!sample.axis || i >= sample.axes || !std::isfinite(sample.axis[i])) return 0.0;
    return std::clamp(sample.axis[i], -1.0, 1.0);
  };
  state.axis_x = axis(0);
  state.axis_y = axis(1);
}

void page_to_view(const CanvasRect& rect, double px, double py, double& vx, double& vy) {
  constexpr double kW = kViewWidth, kH = kViewHeight;
  // Written as negated comparisons so that a NaN size is turned away too.
  if (!(rect.width > 0) || !(rect.height > 0) || !std::isfinite(px) || !std::isfinite(py)) {
    // A canvas not laid out yet (or a bogus event) says nothing about where the pointer is.
    vx = std::clamp(vx, 0.0, kW - 1);
    vy = std::clamp(vy, 0.0, kH - 1);
    return;
  }
  // With the canvas at left 100 and twice the view's width, page x 107 gives 3.5 and so view pixel
  // 3. The right edge itself would give kW, one past the last pixel, hence the clamp.
  vx = std::clamp(std::floor((px - rect.left) * kW / rect.width), 0.0, kW - 1);
  vy = std::clamp(std::floor((py - rect.top) * kH / rect.height), 0.0, kH - 1);
}

FirstFinger::Act FirstFinger::start(long id) {
  if (active_) return Act::None;
  active_ = true;
  id_ = id;
  return Act::Press;
}

// A second finger still down is not promoted when the first lifts; the next press needs a new
// start.
FirstFinger::Act FirstFinger::end(long id) {
  if (!active_ || id != id_) return Act::None;
  active_ = false;
  return Act::Release;
}

}  // namespace rt::web
