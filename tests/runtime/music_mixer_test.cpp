// The mixer between the game thread and the sound thread: a track's sound starts and stops
// within the buffer after the frame that asked, fading in and out so that neither clicks,
// restarts from its beginning, survives missing and damaged files, and the two threads can
// race without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "runtime/music_mixer.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kBuffer = 1024;
constexpr std::size_t kRamp = rt::kMusicRampFrames;
const std::filesystem::path kMusic = TORVELO_SOURCE_DIR "/assets/music";
const char* const kTracks[] = {"welcome", "bonfire", "shifter", "wingsofdeath", "futbol"};

std::vector<float> mix(rt::MusicMixer& m, std::size_t frames = kBuffer) {
  std::vector<float> out(2 * frames, 7.0f);  // garbage that must be overwritten
  m.mix(out.data(), frames);
  return out;
}

float peak(const std::vector<float>& v, std::size_t from_frame = 0) {
  float p = 0;
  for (std::size_t i = 2 * from_frame; i < v.size(); ++i) p = std::max(p, std::abs(v[i]));
  return p;
}

std::vector<float> fresh_start(const std::string& track, std::size_t frames = kBuffer) {
  auto player = rt::ModulePlayer::load(rt::read_file_bytes(kMusic / (track + ".mod")), nullptr);
  std::vector<float> out(2 * frames);
  player->render(out.data(), frames);
  return out;
}

// Frames [from, to) of interleaved stereo.
std::vector<float> frames_of(const std::vector<float>& v, std::size_t from, std::size_t to) {
  return std::vector<float>(v.begin() + 2 * from, v.begin() + 2 * to);
}

// The largest change from one frame to the next on either side, `before` being the frame
// that sounded just ahead of `v`.
float largest_step(const std::vector<float>& v, std::array<float, 2> before = {0, 0}) {
  float step = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float& last = before[i % 2];
    step = std::max(step, std::abs(v[i] - last));
    last = v[i];
  }
  return step;
}

// How far the music itself moves in one frame over its first seconds: the yardstick for a
// stop or a change, which must not stand out from it.
constexpr std::size_t kYardstickFrames = 4 * rt::kMixRate;
float own_largest_step(const std::string& track) {
  static std::map<std::string, float> known;
  if (!known.count(track)) known[track] = largest_step(fresh_start(track, kYardstickFrames));
  return known[track];
}

// Plays `track` from its start for `buffers` buffers; the last frame heard.
std::array<float, 2> play_for(rt::MusicMixer& m, const std::string& track, std::size_t buffers) {
  m.play_loop(track, 1.0, 100);
  std::vector<float> out;
  for (std::size_t b = 0; b < buffers; ++b) out = mix(m);
  return {out[2 * kBuffer - 2], out[2 * kBuffer - 1]};
}

std::vector<float> two_buffers(rt::MusicMixer& m) {
  auto out = mix(m);
  const auto second = mix(m);
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

TEST(MusicMixer, ATrackFadesInFromTheVeryNextBufferAndOutInTheOneAfterTheStop) {
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  EXPECT_EQ(peak(mix(m)), 0.0f);
  m.play_loop("welcome", 1.0, 100);
  const auto first = mix(m);
  const auto fresh = fresh_start("welcome");
  const auto audible = std::find_if(first.begin(), first.end(), [](float s) { return std::abs(s) > 1e-4f; });
  ASSERT_NE(audible, first.end()) << "nothing audible in the first buffer";
  RecordProperty("first_audible_frame", static_cast<int>((audible - first.begin()) / 2));
  // Once the fade is done it is the track as it starts, frame for frame: nothing delayed.
  EXPECT_EQ(frames_of(first, kRamp, kBuffer), frames_of(fresh, kRamp, kBuffer));
  for (std::size_t i = 0; i < 2 * kRamp; ++i) ASSERT_LE(std::abs(first[i]), std::abs(fresh[i])) << i / 2;
  EXPECT_LE(largest_step(first), own_largest_step("welcome"));

  m.stop_all();
  const auto stopping = mix(m);
  EXPECT_GT(peak(stopping), 0.0f);
  EXPECT_EQ(peak(stopping, kRamp), 0.0f);
  EXPECT_EQ(peak(mix(m)), 0.0f);
  EXPECT_EQ(m.current_track(), std::nullopt);
  EXPECT_EQ(log.str(), "");
}

// Stopped wherever it happens to be, no track steps to silence by more than it moves in
// one frame of its own playing.
TEST(MusicMixer, AStopAnywhereIsNoLargerAStepThanTheMusicsOwn) {
  for (const char* track : kTracks) {
    for (std::size_t buffers : {3, 17, 40, 77, 120, 160}) {
      SCOPED_TRACE(testing::Message() << track << " stopped after " << buffers << " buffers");
      std::ostringstream log;
      rt::MusicMixer m(kMusic, log);
      const auto last = play_for(m, track, buffers);
      m.stop_all();
      const auto across = two_buffers(m);
      EXPECT_LE(largest_step(across, last), own_largest_step(track));
      EXPECT_EQ(peak(across, kRamp), 0.0f);
    }
  }
}

// The game changes track with a stop and a start in one frame: the old fades out while the
// new fades in from its first frame, and once the fade is done the new plays as it starts.
TEST(MusicMixer, AChangeOfTrackCrossesOverWithNoLargerAStepThanTheMusicsOwn) {
  for (int n = 0; n < 5; ++n) {
    const std::string from = kTracks[n];
    const std::string to = kTracks[(n + 1) % 5];  // the puzzle screen's turn; 1 to 2 is intro to index
    const auto fresh = fresh_start(to, 2 * kBuffer);
    for (std::size_t buffers : {9, 55, 130}) {
      SCOPED_TRACE(testing::Message() << from << " to " << to << " after " << buffers << " buffers");
      std::ostringstream log;
      rt::MusicMixer m(kMusic, log);
      const auto last = play_for(m, from, buffers);
      m.stop_all();
      m.play_loop(to, 1.0, 100);
      const auto across = two_buffers(m);
      EXPECT_EQ(frames_of(across, kRamp, 2 * kBuffer), frames_of(fresh, kRamp, 2 * kBuffer));
      EXPECT_LE(largest_step(across, last), std::max(own_largest_step(from), own_largest_step(to)));
    }
  }
}

// With buffers shorter than the fade, a change asked while the last fade-out still sounds
// waits for it to end: no step, and the track asked for starts no later than one fade on.
TEST(MusicMixer, BuffersShorterThanTheFadeStillCrossOverSmoothly) {
  constexpr std::size_t kShort = 64;
  static_assert(kShort < kRamp);
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  m.play_loop("shifter", 1.0, 100);
  std::vector<float> heard;
  for (int b = 0; b < 40; ++b) {
    const auto out = mix(m, kShort);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  m.play_loop("futbol", 1.0, 100);
  for (int b = 0; b < 2; ++b) {
    const auto out = mix(m, kShort);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  m.play_loop("welcome", 1.0, 100);  // shifter has not finished fading out
  const std::size_t asked = heard.size() / 2;
  for (int b = 0; b < 40; ++b) {
    const auto out = mix(m, kShort);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  float own = 0;
  for (const char* t : {"shifter", "futbol", "welcome"}) own = std::max(own, own_largest_step(t));
  EXPECT_LE(largest_step(heard), own);

  // Where welcome's start turns up in what was heard: past its fade-in it matches exactly.
  constexpr std::size_t kCompared = 10 * kShort;
  const auto fresh = frames_of(fresh_start("welcome", kRamp + kCompared), kRamp, kRamp + kCompared);
  std::size_t delay = 0;
  while (delay <= kRamp &&
         frames_of(heard, asked + delay + kRamp, asked + delay + kRamp + kCompared) != fresh) {
    ++delay;
  }
  EXPECT_GT(delay, 0u);
  EXPECT_LE(delay, kRamp);
  RecordProperty("welcome_waited_frames", static_cast<int>(delay));
}

TEST(MusicMixer, AskingForThePlayingTrackKeepsItGoingButStopAndPlayStartsOver) {
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  m.play_loop("bonfire", 1.0, 100);
  mix(m);
  m.play_loop("bonfire", 1.0, 100);
  const auto fresh = fresh_start("bonfire", 2 * kBuffer);
  EXPECT_EQ(mix(m), frames_of(fresh, kBuffer, 2 * kBuffer));
  m.stop_all();
  m.play_loop("bonfire", 1.0, 100);
  EXPECT_EQ(frames_of(mix(m), kRamp, kBuffer), frames_of(fresh, kRamp, kBuffer));
  // Another track replaces it from that track's start.
  m.play_loop("futbol", 1.0, 100);
  EXPECT_EQ(frames_of(mix(m), kRamp, kBuffer), frames_of(fresh_start("futbol"), kRamp, kBuffer));
}

TEST(MusicMixer, TheVolumeScalesTheSound) {
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  m.play_loop("shifter", 0.5, 100);
  const auto half = mix(m);
  const auto full = fresh_start("shifter");
  for (std::size_t i = 2 * kRamp; i < full.size(); ++i) ASSERT_FLOAT_EQ(half[i], full[i] * 0.5f);
  m.set_volume("another", 0.1);  // not the one playing: nothing changes
  EXPECT_EQ(m.current_volume(), 0.5);
  m.set_volume("shifter", 0.0);
  EXPECT_EQ(peak(mix(m)), 0.0f);
}

TEST(MusicMixer, AMissingOrDamagedModuleIsToldOnceAndPlaysSilence) {
  test::TempDir dir;
  std::ofstream(dir.path() / "broken.mod", std::ios::binary) << "not a module at all";
  std::ostringstream log;
  rt::MusicMixer m(dir.path(), log);
  for (const char* name : {"broken", "absent"}) {
    SCOPED_TRACE(name);
    m.play_loop(name, 1.0, 100);
    EXPECT_EQ(m.current_track(), name);  // the game sees what it asked for
    EXPECT_EQ(peak(mix(m)), 0.0f);
    EXPECT_NE(log.str().find((dir.path() / (std::string(name) + ".mod")).string()), std::string::npos);
  }
  const std::string told = log.str();
  m.stop_all();
  m.play_loop("broken", 1.0, 100);
  EXPECT_EQ(log.str(), told);
}

// The game thread swaps tracks as fast as it can while the sound thread mixes; under the
// sanitizers a player freed while in use, or leaked, fails the run.
TEST(MusicMixer, TheThreadsRaceWithoutHarm) {
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  std::atomic<bool> done{false};
  std::thread sound([&] {
    std::vector<float> out(2 * 256);
    while (!done.load()) m.mix(out.data(), 256);
  });
  const char* names[] = {"welcome", "bonfire", "shifter", "wingsofdeath", "futbol"};
  for (int i = 0; i < 300; ++i) {
    if (i % 7 == 0) m.stop_all();
    else m.play_loop(names[i % 5], 1.0, 100);
  }
  done.store(true);
  sound.join();
  EXPECT_EQ(log.str(), "");
}

}  // namespace
