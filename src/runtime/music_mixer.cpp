#include "runtime/music_mixer.h"

#include <algorithm>

namespace rt {

MusicMixer::MusicMixer(std::filesystem::path folder, std::ostream& log)
    : folder_(std::move(folder)), log_(log) {}

MusicMixer::~MusicMixer() {
  // The sound thread is gone by now (the device closes first).
  delete pending_;
  delete retired_;
  delete leaving_.player;
  delete playing_.player;
}

void MusicMixer::play_loop(const std::string& track, double volume, int /*priority*/) {
  volume_ = volume;
  const float gain = static_cast<float>(std::clamp(volume, 0.0, 1.0));
  if (track_ && *track_ == track) {
    set_gain(gain);
    return;
  }
  track_ = track;
  auto it = files_.find(track);
  const std::filesystem::path path = folder_ / (track + ".mod");
  if (it == files_.end()) it = files_.emplace(track, read_file_bytes(path)).first;
  std::string error;
  std::unique_ptr<ModulePlayer> player = ModulePlayer::load(it->second, &error, false);
  if (!player && reported_.insert(track).second) {
    log_ << "no music from " << path.string() << ": " << error << "\n";
  }
  hand_over(std::move(player), gain);
}

void MusicMixer::set_volume(const std::string& track, double volume) {
  if (!track_ || *track_ != track) return;
  volume_ = volume;
  set_gain(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

void MusicMixer::stop_all() {
  track_.reset();
  volume_ = 0;
  hand_over(nullptr, 0.0f);
}

void MusicMixer::set_gain(float volume) {
  // The current track is the one waiting to be taken up, if any, else the one playing.
  std::lock_guard lock(swap_);
  (has_pending_ ? pending_volume_ : playing_volume_) = volume;
}

void MusicMixer::hand_over(std::unique_ptr<ModulePlayer> next, float volume) {
  // A player the sound thread never took up, or one it let go, is freed here, after the
  // lock: the sound thread lets go of at most one between two hand-overs.
  std::unique_ptr<ModulePlayer> unused;
  std::unique_ptr<ModulePlayer> let_go;
  {
    std::lock_guard lock(swap_);
    if (has_pending_) unused.reset(pending_);
    let_go.reset(retired_);
    retired_ = nullptr;
    pending_ = next.release();
    pending_volume_ = volume;
    has_pending_ = true;
  }
}

namespace {

// Scales a voice's frames by its volume and its fade, the fade moving one frame at a time
// toward `toward`: kMusicRampFrames fading in, 0 fading out. Counting whole frames keeps
// the gain exact, so a faded-in track plays exactly as it was rendered.
void apply_ramp(float* out, std::size_t frames, float volume, std::size_t& ramp, std::size_t toward) {
  constexpr float kFrames = static_cast<float>(kMusicRampFrames);
  std::size_t f = 0;
  for (; f < frames && ramp != toward; ++f) {
    ramp = ramp < toward ? ramp + 1 : ramp - 1;
    const float gain = ramp == kMusicRampFrames ? volume : volume * static_cast<float>(ramp) / kFrames;
    out[2 * f] *= gain;
    out[2 * f + 1] *= gain;
  }
  if (f == frames) return;
  const float held = toward == 0 ? 0.0f : volume;  // the fade is over
  if (held == 1.0f) return;
  for (std::size_t i = 2 * f; i < 2 * frames; ++i) out[i] *= held;
}

}  // namespace

void MusicMixer::mix(float* out, std::size_t frames) {
  {
    std::lock_guard lock(swap_);
    if (leaving_.player && leaving_.ramp == 0 && !retired_) {
      retired_ = leaving_.player;
      leaving_ = Voice{};
    }
    if (has_pending_ && !leaving_.player) {
      leaving_ = playing_;
      playing_ = Voice{pending_, pending_volume_, 0};
      playing_volume_ = pending_volume_;
      pending_ = nullptr;
      has_pending_ = false;
    }
    playing_.volume = playing_volume_;
  }
  if (playing_.player) {
    playing_.player->render(out, frames);
    apply_ramp(out, frames, playing_.volume, playing_.ramp, kMusicRampFrames);
  } else {
    std::fill(out, out + 2 * frames, 0.0f);
  }
  if (leaving_.player && leaving_.ramp > 0) {
    // Its last sound: no more frames than the fade has left, which fit beside the mix.
    const std::size_t n = std::min(frames, leaving_.ramp);
    leaving_.player->render(fade_out_.data(), n);
    apply_ramp(fade_out_.data(), n, leaving_.volume, leaving_.ramp, 0);
    for (std::size_t i = 0; i < 2 * n; ++i) out[i] += fade_out_[i];
  }
}

}  // namespace rt
