#pragma once
// Music in a browser: no sound may start before the user's first key, click or touch.
// Until then the track the game asked for is kept, and it starts at that gesture.
#include <optional>
#include <string>

#include "runtime/services.h"

namespace rt::web {

// What actually makes the sound (the module player in the page).
class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  // Called once, from inside the first gesture's event handler.
  virtual void unlock() = 0;
  virtual void play(const std::string& track, double volume) = 0;
  virtual void volume(double volume) = 0;
  virtual void stop() = 0;
};

class DeferredAudio : public Audio {
 public:
  explicit DeferredAudio(MusicOutput& out) : out_(out) {}

  void play_loop(const std::string& track, double volume, int priority) override;
  void set_volume(const std::string& track, double volume) override;
  void stop_all() override;
  std::optional<std::string> current_track() const override { return track_; }
  double current_volume() const override { return volume_; }

  // The user's first gesture (later ones change nothing).
  void gesture();
  bool unlocked() const { return unlocked_; }

 private:
  MusicOutput& out_;
  bool unlocked_ = false;
  std::optional<std::string> track_;
  double volume_ = 0;
};

}  // namespace rt::web
