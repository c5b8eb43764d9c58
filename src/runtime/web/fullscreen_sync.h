#pragma once
// Full screen in a browser: the page may ask for it only inside an input event, and the
// user may leave it at any time (Escape, the browser's own controls). This keeps the
// game's idea of full screen and the page's state in step.
#include <optional>

namespace rt::web {

class FullscreenSync {
 public:
  // F7 went down, with the page in this state: the state to ask for now, inside the
  // key's own event. The game's toggle on the same key, in the next frame, finds it done.
  bool f7(bool page_now);
  // After each frame: `game` is the game's value, corrected in place when the page has
  // changed or refused; `page` the page's state now.
  void after_frame(bool& game, bool page);
  // A key, click or touch: the state to ask for inside it, when a request of the game's
  // is waiting for one.
  std::optional<bool> gesture();

  // Frames the browser has to answer a request before the game's value gives way.
  static constexpr int kAnswerFrames = 60;

 private:
  bool game_ = false;
  bool page_ = false;
  bool wanted_ = false;
  bool pending_ = false;
  bool f7_seen_ = false;
  int wait_ = 0;
};

}  // namespace rt::web
