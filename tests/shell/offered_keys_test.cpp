// The keys the game offers to a page that puts buttons beside the view: by screen, scheme
// and banner, as the backends read them after a frame.
#include <gtest/gtest.h>

#include "play/solved.h"
#include "support/game_run.h"

namespace {

using rt::Key;
using test::GameRun;
using Keys = std::vector<Key>;

const Keys kPuzzle = {Key::Left, Key::Right, Key::Up, Key::Down, Key::F1, Key::F2, Key::F3, Key::F6, Key::F8, Key::F9};
const Keys kIndex = {Key::PageUp, Key::PageDown};

const Keys& offered(GameRun& run) { return run.world().platform().offered_keys; }

TEST(OfferedKeys, ByScreenAndScheme) {
  struct Case {
    const char* screen;
    int scheme;
    Keys want;
  };
  const Case cases[] = {
      {"puzzle", 5, kPuzzle}, {"puzzle", 0, kPuzzle}, {"index", 5, kIndex}, {"index", 0, kIndex},
      // Under a pad the named keys are not read at all.
      {"puzzle", 2, {}},      {"index", 4, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.screen) + " under scheme " + std::to_string(k.scheme));
    GameRun run;
    run.frames(31);
    run.g().mController = k.scheme;
    run.world().goto_screen(k.screen);
    run.frames(2);  // the change of screen, then a step on the new one
    ASSERT_EQ(run.world().screen(), k.screen);
    EXPECT_EQ(offered(run), k.want);
  }
}

// From the intro by a click, as a phone starts, to a solved puzzle and back.
TEST(OfferedKeys, FollowThePlayFromIntroToBanner) {
  GameRun run;
  run.frames(1);
  EXPECT_EQ(offered(run), Keys{}) << "the intro: a tap on the view confirms";
  run.frames(30);
  run.click(320, 200);
  ASSERT_EQ(run.world().screen(), "index");
  EXPECT_EQ(offered(run), kIndex) << "with the index's first step, before its input lock ends";

  run.c().mCurrentPuzzle = 1;
  run.world().goto_screen("puzzle");
  run.frames(2);
  EXPECT_EQ(offered(run), kPuzzle);
  run.frames(30);
  run.tap(Key::Right);  // pushes the only box onto its target
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_EQ(offered(run), Keys{Key::Space}) << "the banner takes no command, only the key that closes it";
  run.tap(Key::Space);
  run.frames(1);
  ASSERT_FALSE(run.world().exists<tv::solved>()) << "and that key closes it";
  ASSERT_EQ(run.world().screen(), "index");
  EXPECT_EQ(offered(run), kIndex);

  // Closed by a tap instead, which leaves at once.
  run.c().mCurrentPuzzle = 1;
  run.world().goto_screen("puzzle");
  run.frames(32);
  run.tap(Key::Right);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  run.click(320, 200);
  run.frames(1);
  ASSERT_EQ(run.world().screen(), "index");
  EXPECT_EQ(offered(run), kIndex);
}

}  // namespace
