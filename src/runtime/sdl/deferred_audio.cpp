/*
 * Forwards calls to the device once there is one; until then asked_ records them, and attach
 * replays only the latest state, not each call.
 */
#include "runtime/sdl/deferred_audio.h"

namespace rt {

void DeferredAudio::attach(std::unique_ptr<Audio> device) {
  device_ = std::move(device);
  // With a null device, calls go on being recorded in asked_.
  if (!device_) return;
  if (auto track = asked_.current_track()) device_->play_loop(*track, asked_.current_volume(), priority_);
}

void DeferredAudio::play_loop(const std::string& track, double volume, int priority) {
  if (device_) return device_->play_loop(track, volume, priority);
  asked_.play_loop(track, volume, priority);
  // Kept here because attach needs it for the replay, beside the track and volume that asked_
  // reports.
  priority_ = priority;
}

void DeferredAudio::set_volume(const std::string& track, double volume) {
  if (device_) return device_->set_volume(track, volume);
  asked_.set_volume(track, volume);
}

void DeferredAudio::stop_all() {
  if (device_) return device_->stop_all();
  asked_.stop_all();
}

std::optional<std::string> DeferredAudio::current_track() const {
  return device_ ? device_->current_track() : asked_.current_track();
}

double DeferredAudio::current_volume() const { return device_ ? device_->current_volume() : asked_.current_volume(); }

}  // namespace rt
