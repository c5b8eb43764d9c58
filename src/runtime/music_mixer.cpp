#include "runtime/music_mixer.h"

#include <algorithm>

namespace rt {

MusicMixer::MusicMixer(std::filesystem::path folder, std::ostream& log)
    : folder_(std::move(folder)), log_(log) {}

MusicMixer::~MusicMixer() {
  // The sound thread is gone by now (the device closes first).
  delete pending_;
  delete retired_;
  delete active_;
}

void MusicMixer::play_loop(const std::string& track, double volume, int /*priority*/) {
  volume_ = volume;
  gain_.store(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
  if (track_ && *track_ == track) return;
  track_ = track;
  auto it = files_.find(track);
  const std::filesystem::path path = folder_ / (track + ".mod");
  if (it == files_.end()) it = files_.emplace(track, read_file_bytes(path)).first;
  std::string error;
  std::unique_ptr<ModulePlayer> player = ModulePlayer::load(it->second, &error, false);
  if (!player && reported_.insert(track).second) {
    log_ << "no music from " << path.string() << ": " << error << "\n";
  }
  hand_over(std::move(player));
}

void MusicMixer::set_volume(const std::string& track, double volume) {
  if (!track_ || *track_ != track) return;
  volume_ = volume;
  gain_.store(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

void MusicMixer::stop_all() {
  track_.reset();
  volume_ = 0;
  gain_.store(0.0f);
  hand_over(nullptr);
}

void MusicMixer::hand_over(std::unique_ptr<ModulePlayer> next) {
  // A player the sound thread never took up, or one it let go, is freed here, after the
  // lock: the sound thread takes at most one per buffer and each hand-over collects it.
  std::unique_ptr<ModulePlayer> unused;
  std::unique_ptr<ModulePlayer> let_go;
  {
    std::lock_guard lock(swap_);
    if (has_pending_) unused.reset(pending_);
    let_go.reset(retired_);
    retired_ = nullptr;
    pending_ = next.release();
    has_pending_ = true;
  }
}

void MusicMixer::mix(float* out, std::size_t frames) {
  {
    std::lock_guard lock(swap_);
    if (has_pending_) {
      retired_ = active_;
      active_ = pending_;
      pending_ = nullptr;
      has_pending_ = false;
    }
  }
  if (!active_) {
    std::fill(out, out + 2 * frames, 0.0f);
    return;
  }
  active_->render(out, frames);
  const float gain = gain_.load();
  if (gain != 1.0f) {
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] *= gain;
  }
}

}  // namespace rt
