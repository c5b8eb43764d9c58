// The hub: its values at creation, the intro's timers and lock, full screen, restart.
#include <gtest/gtest.h>

#include "intro/boxlogo.h"
#include "intro/sinusscroller.h"
#include "support/game_run.h"

namespace {

TEST(Controller, StartsOnTheIntroWithItsValuesAtCreation) {
  test::GameRun run;
  auto& c = run.c();
  EXPECT_EQ(run.world().screen(), "intro");
  EXPECT_EQ(c.mVersion, "3.3.0");
  EXPECT_EQ(c.mSaveFile, "Torvelo.txt");
  EXPECT_EQ(c.mPuzzleListFile, "torvelo.sav");
  EXPECT_EQ(c.mSettingsFile, "torvelo.ini");
  EXPECT_EQ(c.mPuzzleList[1], "999|999|0");
  EXPECT_EQ(c.mPuzzleList[170], "999|999|0");
  EXPECT_EQ(c.mCurrentPuzzle, 1);
  EXPECT_EQ(c.mTick, 60);
  EXPECT_EQ(run.g().mController, -2);
  EXPECT_EQ(run.g().mGamepadMax, 12);
  EXPECT_EQ(run.g().mGamepadID, -1);
  EXPECT_EQ(run.g().g_showlogo, 1);
  EXPECT_EQ(c.timer[1], 300);
  EXPECT_EQ(c.timer[2], 1);
  EXPECT_EQ(c.timer[6], 30);
  EXPECT_EQ(run.g().mLockButtons, 1);
}

TEST(Controller, TheInputLockLastsThirtyFramesAndHoldsBackFullScreen) {
  test::GameRun run;
  run.frames(28);
  run.tap(rt::Key::F7);  // frame 29: still locked
  EXPECT_FALSE(run.world().platform().fullscreen);
  EXPECT_EQ(run.g().mLockButtons, 1);
  run.tap(rt::Key::F7);  // frame 30: timer 6 unlocks before the step reads the key
  EXPECT_EQ(run.g().mLockButtons, 0);
  EXPECT_TRUE(run.world().platform().fullscreen);
  run.tap(rt::Key::F7);
  EXPECT_FALSE(run.world().platform().fullscreen);
}

// Diagnostics go out only while mDebug is 1, each as "DEBUG : " and the message.
TEST(Controller, TheLockWritesItsDebugLinesOnlyWhileDebugIsOn) {
  std::vector<std::string> lines;
  rt::Platform platform;
  platform.debug_sink = [&lines](std::string_view l) { lines.emplace_back(l); };
  test::GameRun run(test::kFixturePuzzles, platform);
  run.frames(31);
  EXPECT_TRUE(lines.empty());
  run.g().mDebug = 1;
  run.c().lock_buttons();
  run.frames(30);
  EXPECT_EQ(lines, (std::vector<std::string>{"DEBUG : lock buttons", "DEBUG : unlock buttons"}));
}

TEST(Controller, TimerTwoRunsEvery750FramesOnTheIntroOnly) {
  test::GameRun run;
  run.frames(1);
  EXPECT_EQ(run.c().timer[2], 750);
  run.frames(750);
  EXPECT_EQ(run.c().timer[2], 750);
  run.world().goto_screen("index");
  run.frames(1);
  EXPECT_EQ(run.c().timer[2], -1);
}

// Leaving the intro before its scroller is due: timer 1 still runs out, on the index, and
// neither starts a scroller there nor arms itself again.
TEST(Controller, TimerOneStartsNoScrollerAwayFromTheIntro) {
  test::GameRun run;
  run.frames(40);
  run.world().goto_screen("index");
  run.frames(259);
  ASSERT_EQ(run.c().timer[1], 1);
  run.frames(1);
  EXPECT_EQ(run.world().count<tv::sinusscroller>(), 0);
  EXPECT_EQ(run.c().timer[1], -1);
  EXPECT_EQ(run.g().mSinusX, 0);
}

// The intro's two timers may run out on another screen: they build nothing there, and
// neither arms itself again.
TEST(Controller, TimersOneAndTwoDoNothingOffTheIntro) {
  test::GameRun run;
  run.frames(31);
  run.tap(rt::Key::Return);
  ASSERT_EQ(run.world().screen(), "index");
  ASSERT_GT(run.c().timer[1], 0);
  run.c().timer[2] = 5;
  run.frames(300);
  EXPECT_EQ(run.world().count<tv::sinusscroller>(), 0);
  EXPECT_EQ(run.world().count<tv::boxlogo>(), 0);
  EXPECT_EQ(run.c().timer[1], -1);
  EXPECT_EQ(run.c().timer[2], -1);
}

TEST(Controller, TheIndexOpensOnThePageLastShown) {
  struct Case { double stored, page; };
  const Case cases[] = {{0, 0}, {400, 400}, {784, 800}, {16, 0}, {-40, 0}, {3216, 3200}, {5000, 3200}, {4000, 4000}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(tv::normalise_view_y(k.stored), k.page) << k.stored;
}

TEST(Controller, RestartBringsBackTheGameAsAtLaunch) {
  test::GameRun run;
  run.frames(40);
  run.c().mCurrentPuzzle = 7;
  run.c().mViewY = 800;
  run.g().mController = 0;
  run.world().restart_game();
  run.frames(1);
  EXPECT_EQ(run.world().restarts(), 1);
  EXPECT_EQ(run.world().count<tv::controller>(), 1);
  EXPECT_EQ(run.world().screen(), "intro");
  EXPECT_EQ(run.c().mCurrentPuzzle, 1);
  EXPECT_EQ(run.c().mViewY, 0);
  EXPECT_EQ(run.g().mController, -2);
}

}  // namespace

namespace {

// The back input on the index restarts the game; a pad that stays plugged in must still
// answer on the new intro, though no new notice comes for it.
TEST(Controller, APadStillPluggedInAnswersAfterARestart) {
  test::GameRun run;
  auto& pad = run.input().pads[0];
  pad.connected = true;
  pad.description = "Xbox 360 Controller";
  run.input().notices.push_back({"gamepad discovered", 0});
  run.frames(1);
  ASSERT_EQ(run.g().mGamepad[0], 1);
  run.world().restart_game();
  run.frames(1);
  EXPECT_EQ(run.world().restarts(), 1);
  EXPECT_EQ(run.g().mGamepad[0], 1);
  EXPECT_EQ(run.g().mGamepad[1], 0);
}

}  // namespace

namespace {

TEST(Controller, APuzzleOpenedFromALaterIndexPageIsShownFromTheTop) {
  test::GameRun run;
  run.world().goto_screen(tv::kScreenIndex);
  run.frames(1);
  run.world().view_y = 800;  // as the swiper leaves it on the third page
  run.c().mCurrentPuzzle = 2;
  run.world().goto_screen(tv::kScreenPuzzle);
  run.frames(1);
  EXPECT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.world().view_y, 0);
}

}  // namespace
