#include "runtime/sdl/sdl_audio.h"

#include <cstring>
#include <iostream>

namespace rt {

SdlAudio::SdlAudio(const std::filesystem::path& music_folder) : mixer_(music_folder, std::cerr) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "no sound: " << SDL_GetError() << "\n";
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // a track starts or stops within one buffer of being asked
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants, so the mix stays 48 kHz stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::cerr << "no sound: " << SDL_GetError() << "\n";
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing waits for the callback to finish, so the mixer outlives every use of it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
  audio->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace rt
