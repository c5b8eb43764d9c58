#include <gtest/gtest.h>

#include "runtime/web/fullscreen_sync.h"

namespace {

using rt::web::FullscreenSync;

// Runs frames with the page in a fixed state; returns the game's value after them.
bool frames(FullscreenSync& sync, bool& game, bool page, int n) {
  for (int i = 0; i < n; ++i) sync.after_frame(game, page);
  return game;
}

TEST(FullscreenSync, TheGamesRequestWaitsForTheNextGesture) {
  FullscreenSync sync;
  bool game = true;  // asked for at start-up
  frames(sync, game, false, 5);
  EXPECT_TRUE(game);
  EXPECT_EQ(sync.gesture(), true);
  EXPECT_EQ(sync.gesture(), std::nullopt);  // asked once
  frames(sync, game, true, 1);
  EXPECT_TRUE(game);
}

TEST(FullscreenSync, ARefusedRequestGivesWayAfterASecond) {
  FullscreenSync sync;
  bool game = true;
  frames(sync, game, false, 1);
  ASSERT_EQ(sync.gesture(), true);
  EXPECT_TRUE(frames(sync, game, false, FullscreenSync::kAnswerFrames - 1));
  EXPECT_FALSE(frames(sync, game, false, 1));
  EXPECT_EQ(sync.gesture(), std::nullopt);  // not asked again on every click
}

TEST(FullscreenSync, F7AsksInItsOwnEventAndTheGamesToggleAsksNothingMore) {
  FullscreenSync sync;
  bool game = false;
  EXPECT_TRUE(sync.f7(false));
  game = true;  // the game's own toggle in the next frame
  frames(sync, game, false, 3);  // the browser has not answered yet
  EXPECT_EQ(sync.gesture(), std::nullopt);
  EXPECT_TRUE(frames(sync, game, true, 1));
  // And back.
  EXPECT_FALSE(sync.f7(true));
  game = false;
  EXPECT_FALSE(frames(sync, game, false, 2));
  EXPECT_EQ(sync.gesture(), std::nullopt);
}

TEST(FullscreenSync, ThePageLeftByTheBrowserOrTakenWithoutTheGameIsWhatTheGameSees) {
  FullscreenSync sync;
  bool game = false;
  sync.f7(false);  // the game ignored this F7 (its input was locked)
  EXPECT_TRUE(frames(sync, game, true, 1));
  // Escape: the browser leaves full screen on its own.
  EXPECT_FALSE(frames(sync, game, false, 1));
  EXPECT_EQ(sync.gesture(), std::nullopt);
}

}  // namespace
