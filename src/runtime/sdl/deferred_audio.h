#pragma once
// The game's sound before the audio device is open: what the game asks is kept and handed
// to the device once it opens (after the first frame is on screen), so no track is lost.
// When no device opens it is never attached, and the game's sound goes on being only kept.
#include <memory>
#include <optional>
#include <string>

#include "runtime/services.h"

namespace rt {

class DeferredAudio : public Audio {
 public:
  // From now on every call goes to `device`, which first gets the track asked for so far.
  void attach(std::unique_ptr<Audio> device);
  bool attached() const { return device_ != nullptr; }

  void play_loop(const std::string& track, double volume, int priority) override;
  void set_volume(const std::string& track, double volume) override;
  void stop_all() override;
  std::optional<std::string> current_track() const override;
  double current_volume() const override;

 private:
  std::unique_ptr<Audio> device_;
  SilentAudio asked_;  // what was asked before the device opened
  int priority_ = 0;
};

}  // namespace rt
