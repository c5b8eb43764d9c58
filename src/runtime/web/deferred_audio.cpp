#include "runtime/web/deferred_audio.h"

namespace rt::web {

void DeferredAudio::play_loop(const std::string& track, double volume, int /*priority*/) {
  const bool same = track_ && *track_ == track;
  track_ = track;
  volume_ = volume;
  if (!unlocked_) return;
  // Like the desktop: the track already playing plays on, only its volume follows.
  if (same) {
    out_.volume(volume);
  } else {
    out_.play(track, volume);
  }
}

void DeferredAudio::set_volume(const std::string& track, double volume) {
  if (!track_ || *track_ != track) return;
  volume_ = volume;
  if (unlocked_) out_.volume(volume);
}

void DeferredAudio::stop_all() {
  track_.reset();
  volume_ = 0;
  if (unlocked_) out_.stop();
}

void DeferredAudio::gesture() {
  if (unlocked_) return;
  unlocked_ = true;
  out_.unlock();
  if (track_) out_.play(*track_, volume_);
}

}  // namespace rt::web
