// The mixer between the game thread and the sound thread: a track's sound starts and stops
// within the buffer after the frame that asked, restarts from its beginning, survives
// missing and damaged files, and the two threads can race without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "runtime/music_mixer.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kBuffer = 1024;
const std::filesystem::path kMusic = TORVELO_SOURCE_DIR "/assets/music";

std::vector<float> mix(rt::MusicMixer& m, std::size_t frames = kBuffer) {
  std::vector<float> out(2 * frames, 7.0f);  // garbage that must be overwritten
  m.mix(out.data(), frames);
  return out;
}

float peak(const std::vector<float>& v) {
  float p = 0;
  for (float s : v) p = std::max(p, std::abs(s));
  return p;
}

std::vector<float> fresh_start(const std::string& track, std::size_t frames = kBuffer) {
  auto player = rt::ModulePlayer::load(rt::read_file_bytes(kMusic / (track + ".mod")), nullptr);
  std::vector<float> out(2 * frames);
  player->render(out.data(), frames);
  return out;
}

TEST(MusicMixer, ATrackSoundsInTheVeryNextBufferAndStopsInTheOneAfterTheStop) {
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  EXPECT_EQ(peak(mix(m)), 0.0f);
  m.play_loop("welcome", 1.0, 100);
  const auto first = mix(m);
  const auto audible = std::find_if(first.begin(), first.end(), [](float s) { return std::abs(s) > 1e-4f; });
  ASSERT_NE(audible, first.end()) << "nothing audible in the first buffer";
  RecordProperty("first_audible_frame", static_cast<int>((audible - first.begin()) / 2));
  EXPECT_EQ(first, fresh_start("welcome"));
  m.stop_all();
  EXPECT_EQ(peak(mix(m)), 0.0f);
  EXPECT_EQ(m.current_track(), std::nullopt);
  EXPECT_EQ(log.str(), "");
}

TEST(MusicMixer, AskingForThePlayingTrackKeepsItGoingButStopAndPlayStartsOver) {
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  m.play_loop("bonfire", 1.0, 100);
  mix(m);
  m.play_loop("bonfire", 1.0, 100);
  const auto fresh = fresh_start("bonfire", 2 * kBuffer);
  const std::vector<float> second_buffer(fresh.begin() + 2 * kBuffer, fresh.end());
  EXPECT_EQ(mix(m), second_buffer);
  m.stop_all();
  m.play_loop("bonfire", 1.0, 100);
  EXPECT_EQ(mix(m), std::vector<float>(fresh.begin(), fresh.begin() + 2 * kBuffer));
  // Another track replaces it from that track's start.
  m.play_loop("futbol", 1.0, 100);
  EXPECT_EQ(mix(m), fresh_start("futbol"));
}

TEST(MusicMixer, TheVolumeScalesTheSound) {
  std::ostringstream log;
  rt::MusicMixer m(kMusic, log);
  m.play_loop("shifter", 0.5, 100);
  const auto half = mix(m);
  const auto full = fresh_start("shifter");
  for (std::size_t i = 0; i < full.size(); ++i) ASSERT_FLOAT_EQ(half[i], full[i] * 0.5f);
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
