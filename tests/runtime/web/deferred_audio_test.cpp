/*
 * Checks the exact order of calls DeferredAudio makes on its output, then counts the change
 * reports of Storage. Requests made before the first gesture only settle which track should be
 * playing; gesture() then sends one unlock, followed by a play if a track is still wanted. From
 * then on requests reach the output at once. Each audio test has its own recorder, whose list of
 * calls is compared whole, so an extra or misplaced call fails it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/storage.h"
#include "runtime/web/deferred_audio.h"
#include "support/temp_dir.h"

namespace {

// Stands in for the page's music player and turns each call into text. std::to_string writes six
// decimals, which is why 0.5 is expected as 0.500000.
struct Recorder : rt::web::MusicOutput {
  std::vector<std::string> calls;
  void unlock() override { calls.push_back("unlock"); }
  void play(const std::string& track, double v) override { calls.push_back("play " + track + " " + std::to_string(v)); }
  void volume(double v) override { calls.push_back("volume " + std::to_string(v)); }
  void stop() override { calls.push_back("stop"); }
};

TEST(DeferredAudio, NothingSoundsBeforeTheFirstGestureThenTheLatestTrackStarts) {
  Recorder out;
  rt::web::DeferredAudio audio(out);
  audio.play_loop("welcome", 1.0, 0);
  audio.set_volume("welcome", 0.0);  // its screen's music switched off
  audio.play_loop("bonfire", 0.5, 0);
  audio.set_volume("welcome", 0.9);  // not the track that should play: ignored
  EXPECT_TRUE(out.calls.empty());
  EXPECT_EQ(audio.current_track(), "bonfire");
  audio.gesture();
  audio.gesture();  // later gestures change nothing
  EXPECT_EQ(out.calls, (std::vector<std::string>{"unlock", "play bonfire 0.500000"}));
}

TEST(DeferredAudio, StoppedBeforeTheGestureStaysSilent) {
  Recorder out;
  rt::web::DeferredAudio audio(out);
  audio.play_loop("welcome", 1.0, 0);
  audio.stop_all();
  audio.gesture();
  EXPECT_EQ(out.calls, (std::vector<std::string>{"unlock"}));
  EXPECT_EQ(audio.current_track(), std::nullopt);
}

TEST(DeferredAudio, AfterTheGestureTheTrackPlayingPlaysOn) {
  Recorder out;
  rt::web::DeferredAudio audio(out);
  audio.gesture();
  audio.play_loop("shifter", 1.0, 0);
  // Asking again for the track already playing must not restart it: just the new volume goes out.
  // A different track gets a play with no stop before it.
  audio.play_loop("shifter", 0.0, 0);
  audio.play_loop("futbol", 1.0, 0);
  audio.stop_all();
  EXPECT_EQ(out.calls, (std::vector<std::string>{"unlock", "play shifter 1.000000", "volume 0.000000",
                                                 "play futbol 1.000000", "stop"}));
}

// The browser carries every change of the storage folder over to IndexedDB.
TEST(StorageChange, ReportedAfterEachWriteAndDeleteButNotAfterAFailedWrite) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  int changes = 0;
  s.on_change = [&](const rt::StorageChange&) { ++changes; };
  ASSERT_TRUE(s.write_lines("torvelo.ini", {"1111"}));
  EXPECT_EQ(changes, 1);
  s.fail_write_after = 2;
  EXPECT_FALSE(s.write_lines("torvelo.ini", {"0000"}));
  EXPECT_FALSE(s.write_lines("../x", {"1"}));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(s.remove("torvelo.ini"));
  // Nothing is left to delete, so this fails and the count stays at two: one write and one delete.
  EXPECT_FALSE(s.remove("torvelo.ini"));
  EXPECT_EQ(changes, 2);
}

}  // namespace
