#pragma once
// Bringing a headless game to the index as a user would, for the index tests.
#include <string>

#include "index/swiper.h"
#include "support/game_run.h"

namespace test {

inline void connect_pad(GameRun& run, int slot, const std::string& description) {
  auto& pad = run.input().pads[slot];
  pad = rt::PadState{};
  pad.connected = true;
  pad.description = description;
  run.input().notices.push_back({"gamepad discovered", slot});
  run.frames(1);
}

inline void pad_tap(GameRun& run, int slot, int button) {
  run.input().pads[slot].held[button] = run.input().pads[slot].pressed[button] = true;
  run.frames(1);
  run.input().pads[slot].held[button] = false;
}

inline tv::swiper& pages(GameRun& run) { return *run.world().first<tv::swiper>(); }

// Runs frames until the index accepts choices; the number of frames it took.
inline int wait_until_at_rest(GameRun& run) {
  int n = 0;
  while (n < 200 && !(run.world().exists<tv::swiper>() && pages(run).mState == tv::swiper::kAtRest)) {
    run.frames(1);
    ++n;
  }
  return n;
}

// From the start of the game: past the intro's lock, then the scheme's confirm.
// Scheme 0 Enter, 5 a click, 2 an Xbox-style pad in slot 0 pressing its bottom button.
inline void enter_index(GameRun& run, int scheme) {
  run.frames(31);
  if (scheme == 5) {
    run.click(100, 100);
  } else if (scheme == 0) {
    run.tap(rt::Key::Return);
  } else {
    connect_pad(run, 0, "Xbox 360 Controller");
    pad_tap(run, 0, 2);
  }
  wait_until_at_rest(run);
}

}  // namespace test
