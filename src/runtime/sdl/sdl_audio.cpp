#include "runtime/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>

namespace rt {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudio::add_track(const std::string& name, std::vector<float> stereo_samples) {
  std::lock_guard lock(mutex_);
  tracks_[name] = std::move(stereo_samples);
}

void SdlAudio::play_loop(const std::string& track, double volume, int /*priority*/) {
  std::lock_guard lock(mutex_);
  if (playing_ && *playing_ == track) {
    volume_ = volume;
    return;
  }
  playing_ = track;
  volume_ = volume;
  auto it = tracks_.find(track);
  samples_ = it == tracks_.end() || it->second.empty() ? nullptr : &it->second;
  position_ = 0;
}

void SdlAudio::set_volume(const std::string& track, double volume) {
  std::lock_guard lock(mutex_);
  if (playing_ && *playing_ == track) volume_ = volume;
}

void SdlAudio::stop_all() {
  std::lock_guard lock(mutex_);
  playing_.reset();
  samples_ = nullptr;
  volume_ = 0;
}

std::optional<std::string> SdlAudio::current_track() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

double SdlAudio::current_volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  static_cast<SdlAudio*>(self)->mix(reinterpret_cast<float*>(stream),
                                    length / static_cast<int>(sizeof(float)));
}

void SdlAudio::mix(float* out, int samples) {
  std::lock_guard lock(mutex_);
  std::fill(out, out + samples, 0.0f);
  if (!samples_) return;
  const auto& track = *samples_;
  const float gain = static_cast<float>(std::clamp(volume_, 0.0, 1.0));
  for (int i = 0; i < samples; ++i) {
    out[i] = track[position_] * gain;
    if (++position_ >= track.size()) position_ = 0;
  }
}

}  // namespace rt
