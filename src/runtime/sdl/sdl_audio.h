#pragma once
// Sound on an SDL audio device: one looping track at a time, mixed in the device's
// callback. Tracks are registered as float stereo samples at 44100 Hz.
#include <SDL.h>

#include <map>
#include <mutex>
#include <vector>

#include "runtime/services.h"

namespace rt {

class SdlAudio : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  bool has_device() const { return device_ != 0; }

  void add_track(const std::string& name, std::vector<float> stereo_samples);
  void play_loop(const std::string& track, double volume, int priority) override;
  void set_volume(const std::string& track, double volume) override;
  void stop_all() override;
  std::optional<std::string> current_track() const override;
  double current_volume() const override;

 private:
  static void callback(void* self, Uint8* stream, int length);
  void mix(float* out, int samples);

  SDL_AudioDeviceID device_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<float>> tracks_;
  std::optional<std::string> playing_;
  const std::vector<float>* samples_ = nullptr;
  std::size_t position_ = 0;
  double volume_ = 0;
};

}  // namespace rt
