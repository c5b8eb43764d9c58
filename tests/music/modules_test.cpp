// The five shipped modules as a listener meets them: each plays a minute or more before it
// starts over, never falls silent for long, stays below full scale and centred on zero,
// and starts over without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "music/music.h"
#include "runtime/module_player.h"

namespace {

struct Listened {
  double duration = 0;
  float peak = 0;
  double mean[2] = {0, 0};     // over one pass, per side
  double longest_silence = 0;  // seconds
  float largest_step = 0;      // within one pass
  float loop_step = 0;         // around the point where it starts over
};

Listened listen(const std::string& track) {
  const auto path = std::filesystem::path(TORVELO_SOURCE_DIR "/assets/music") / (track + ".mod");
  std::string error;
  auto player = rt::ModulePlayer::load(rt::read_file_bytes(path), &error);
  EXPECT_NE(player, nullptr) << path << ": " << error;
  if (!player) return {};
  Listened l;
  l.duration = player->duration_seconds();
  const auto pass = static_cast<std::size_t>(l.duration * rt::kMixRate);
  const std::size_t frames = pass + 2 * rt::kMixRate;  // on through the loop for two seconds
  std::vector<float> pcm(2 * frames);
  player->render(pcm.data(), frames);

  std::size_t quiet_run = 0, longest = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    const float a = std::max(std::abs(pcm[2 * f]), std::abs(pcm[2 * f + 1]));
    l.peak = std::max(l.peak, a);
    quiet_run = a < 1e-3f ? quiet_run + 1 : 0;
    longest = std::max(longest, quiet_run);
    if (f == 0) continue;
    for (int ch = 0; ch < 2; ++ch) {
      const float step = std::abs(pcm[2 * f + ch] - pcm[2 * (f - 1) + ch]);
      const bool near_loop = f + rt::kMixRate / 2 > pass && f < pass + rt::kMixRate / 2;
      if (near_loop) l.loop_step = std::max(l.loop_step, step);
      else if (f < pass) l.largest_step = std::max(l.largest_step, step);
    }
  }
  for (std::size_t f = 0; f < pass; ++f) {
    for (int ch = 0; ch < 2; ++ch) l.mean[ch] += pcm[2 * f + ch];
  }
  for (double& m : l.mean) m /= static_cast<double>(pass);
  l.longest_silence = static_cast<double>(longest) / rt::kMixRate;
  return l;
}

TEST(Modules, EachTrackPlaysAMinuteAndLoopsUnheard) {
  for (int n = 1; n <= 5; ++n) {
    const std::string track = tv::kMusicTracks[n];
    SCOPED_TRACE(track);
    const Listened l = listen(track);
    EXPECT_GE(l.duration, 60.0);
    EXPECT_LE(l.longest_silence, 2.0);
    EXPECT_GT(l.peak, 0.1f);
    EXPECT_LT(l.peak, 1.0f);
    EXPECT_NEAR(l.mean[0], 0.0, 0.01);
    EXPECT_NEAR(l.mean[1], 0.0, 0.01);
    EXPECT_GT(l.largest_step, 0.0f);
    EXPECT_LE(l.loop_step, l.largest_step);
    RecordProperty(track + "_seconds", std::to_string(l.duration));
    RecordProperty(track + "_peak", std::to_string(l.peak));
  }
}

}  // namespace
