#pragma once
// Sound on an SDL audio device: the tracks of a folder of tracker modules, one looping at
// a time, mixed in the device's callback at 48 kHz stereo.
#include <SDL.h>

#include <filesystem>

#include "runtime/music_mixer.h"

namespace rt {

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(const std::filesystem::path& music_folder);
  ~SdlAudio() override;
  bool has_device() const { return device_ != 0; }

  void play_loop(const std::string& track, double volume, int priority) override {
    mixer_.play_loop(track, volume, priority);
  }
  void set_volume(const std::string& track, double volume) override { mixer_.set_volume(track, volume); }
  void stop_all() override { mixer_.stop_all(); }
  std::optional<std::string> current_track() const override { return mixer_.current_track(); }
  double current_volume() const override { return mixer_.current_volume(); }

 private:
  static void callback(void* self, Uint8* stream, int length);

  MusicMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace rt
