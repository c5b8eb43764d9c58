#include "runtime/web/fullscreen_sync.h"

namespace rt::web {

bool FullscreenSync::f7(bool page_now) {
  f7_seen_ = true;
  pending_ = false;
  wanted_ = !page_now;
  wait_ = kAnswerFrames;
  return wanted_;
}

void FullscreenSync::after_frame(bool& game, bool page) {
  if (f7_seen_) {
    f7_seen_ = false;
    game_ = game;
  } else if (game != game_) {
    game_ = game;
    wanted_ = game;
    // Browsers grant full screen only inside an input event: the next one asks.
    pending_ = wanted_ != page;
  }
  if (page != page_) {
    // The page changed (F7, Escape, the browser's own controls): the game learns it.
    page_ = page;
    game = game_ = page;
    pending_ = false;
    wait_ = 0;
  } else if (wait_ > 0 && --wait_ == 0 && game != page) {
    // Asked a second ago and refused: keep the game's idea of the page true.
    game = game_ = page;
  }
}

std::optional<bool> FullscreenSync::gesture() {
  if (!pending_) return std::nullopt;
  pending_ = false;
  wait_ = kAnswerFrames;
  return wanted_;
}

}  // namespace rt::web
