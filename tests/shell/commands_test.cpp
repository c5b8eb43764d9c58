// The per-screen dispatch of keys, pads and the pointer, and the commands they run.
#include <gtest/gtest.h>

#include <functional>

#include "index/index_flow.h"
#include "index/index_grid.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "play/undo.h"
#include "input/touch_buttons.h"
#include "shell/commands.h"

namespace {

using test::GameRun;

// Enters the index under the given scheme, then sets the puzzle number and jumps to its screen
// directly, so no index key, highlight or page movement is involved. A failed ASSERT here returns
// only from this helper; the calling test runs on.
void open_puzzle(GameRun& run, int scheme, int n = 2) {
  test::enter_index(run, scheme);
  run.c().mCurrentPuzzle = n;
  run.world().goto_screen("puzzle");
  run.frames(1);
  ASSERT_EQ(run.world().screen(), "puzzle");
}

// Twenty frames is still inside the lock, while the other intro tests wait 31 before their first
// key. Return, pad button 2 and Backspace would otherwise choose a scheme or end the game; the
// click gets through and selects scheme 5.
TEST(Commands, TheIntroLockHoldsBackKeysAndPadsButNotThePointer) {
  GameRun run;
  test::connect_pad(run, 0, "Xbox 360 Controller");
  run.frames(20);
  run.tap(rt::Key::Return);
  test::pad_tap(run, 0, 2);
  run.tap(rt::Key::Backspace);
  EXPECT_EQ(run.world().screen(), "intro");
  EXPECT_FALSE(run.world().ended());
  run.click(100, 100);
  EXPECT_EQ(run.world().screen(), "index");
  EXPECT_EQ(run.g().mController, 5);
}

// Return picks scheme 0 with one press. The first Space only moves mController to -1 and stays on
// the intro; the second one settles on 0 and opens the index.
TEST(Commands, EnterConfirmsAtOnceSpaceNeedsTwoPresses) {
  GameRun a;
  a.frames(31);
  a.tap(rt::Key::Return);
  EXPECT_EQ(a.world().screen(), "index");
  EXPECT_EQ(a.g().mController, 0);

  GameRun b;
  b.frames(31);
  b.tap(rt::Key::Space);
  EXPECT_EQ(b.world().screen(), "intro");
  EXPECT_EQ(b.g().mController, -1);
  b.tap(rt::Key::Space);
  EXPECT_EQ(b.world().screen(), "index");
  EXPECT_EQ(b.g().mController, 0);
}

// The pad's description decides the scheme, and an unknown name such as "Some Pad" gets scheme 2,
// the same as the Xbox pad. The confirming button differs too: 4 on the PlayStation pad, 2 on the
// rest.
TEST(Commands, APadOnTheIntroChoosesItsScheme) {
  struct Case { const char* description; int button; int scheme; };
  const Case cases[] = {{"Xbox 360 Controller", 2, 2}, {"Sony PLAYSTATION(R)3 Controller", 4, 4},
                        {"OUYA Game Controller", 2, 3}, {"Some Pad", 2, 2}};
  for (const auto& k : cases) {
    GameRun run;
    run.frames(31);
    // Slot 3 rather than 0, so that mGamepadID has to come from the pad that was pressed.
    test::connect_pad(run, 3, k.description);
    test::pad_tap(run, 3, k.button);
    EXPECT_EQ(run.world().screen(), "index") << k.description;
    EXPECT_EQ(run.g().mController, k.scheme) << k.description;
    EXPECT_EQ(run.g().mGamepadID, 3);
  }
}

TEST(Commands, BackOnTheIntroEndsTheGame) {
  for (rt::Key k : {rt::Key::Backspace, rt::Key::Escape}) {
    GameRun run;
    run.frames(31);
    run.tap(k);
    EXPECT_TRUE(run.world().ended());
  }
}

// Button 3 restarts the game from the index under scheme 2, so the restart count must stay 0 here.
// Button 2 does two things in one tap: it switches the scheme from 0 to 2 and opens the current
// puzzle.
TEST(Commands, OnTheIndexUnderTheKeyboardPadThreeIsIgnoredAndPadTwoChoosesAnew) {
  GameRun run;
  test::enter_index(run, 0);
  test::connect_pad(run, 1, "Xbox 360 Controller");
  run.c().mCurrentPuzzle = 3;
  tv::set_flatcursor(run.c(), 1);
  test::pad_tap(run, 1, 3);
  EXPECT_EQ(run.world().screen(), "index");
  EXPECT_EQ(run.world().restarts(), 0);
  test::pad_tap(run, 1, 2);
  EXPECT_EQ(run.g().mController, 2);
  EXPECT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mCurrentPuzzle, 3);
}

TEST(Commands, ChoicesWaitForThePageToRest) {
  GameRun run;
  run.frames(31);
  run.tap(rt::Key::Return);
  // Five frames after Return the index is up but its page has not come to rest, so this Space must
  // open nothing.
  run.frames(5);
  run.tap(rt::Key::Space);
  EXPECT_EQ(run.world().screen(), "index");
  test::wait_until_at_rest(run);
  run.tap(rt::Key::Space);
  EXPECT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mCurrentPuzzle, 1);
}

TEST(Commands, BackKeysOnTheIndexRestartTheGame) {
  for (rt::Key k : {rt::Key::Backspace, rt::Key::Escape}) {
    GameRun run;
    test::enter_index(run, 0);
    // A puzzle other than 1, so that reading 1 after the restart shows the state was reset and not
    // carried over.
    run.c().mCurrentPuzzle = 4;
    run.tap(k);
    EXPECT_EQ(run.world().restarts(), 1);
    EXPECT_EQ(run.world().screen(), "intro");
    EXPECT_EQ(run.g().mController, -2);
    EXPECT_EQ(run.c().mCurrentPuzzle, 1);
  }
  GameRun pad;
  test::enter_index(pad, 2);
  test::pad_tap(pad, 0, 3);
  EXPECT_EQ(pad.world().restarts(), 1);
}

TEST(Commands, ReleasingOverAnEntryAtRestOpensIt) {
  GameRun run;
  test::enter_index(run, 5);
  EXPECT_FALSE(run.world().exists<tv::flatcursor>());  // no highlight under touch
  // Entries are numbered down the columns, five on the left, so the second on the right is 5 + 2 =
  // 7. The release picks the entry under the pointer, whatever puzzle was current.
  run.click(400, 250);  // right column, second row: puzzle 7
  EXPECT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mCurrentPuzzle, 7);
}

TEST(Commands, FunctionKeysAreSilentUnderAPadScheme) {
  GameRun run;
  open_puzzle(run, 2);
  auto& c = run.c();
  run.tap(rt::Key::Right);  // the figure's keys are silent too
  // Set by hand so that an undo or a restart slipping through would show as a changed count; F3,
  // Backspace or Escape would show as a changed screen.
  c.mCurrentMoves = 1;
  for (rt::Key k : {rt::Key::F1, rt::Key::F2, rt::Key::F3, rt::Key::F5, rt::Key::Backspace, rt::Key::Escape}) {
    run.tap(k);
  }
  EXPECT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(c.mCurrentMoves, 1);
  test::pad_tap(run, 0, 3);
  EXPECT_EQ(run.world().screen(), "index");
}

TEST(Commands, UndoRestartAndIndexFromTheKeyboardAndPads) {
  GameRun run;
  open_puzzle(run, 0);
  auto& c = run.c();
  const double start_x = run.world().first<tv::player>()->x;
  run.tap(rt::Key::Right);
  run.tap(rt::Key::Right);
  EXPECT_EQ(c.mCurrentMoves, 2);
  run.tap(rt::Key::F1);
  EXPECT_EQ(c.mCurrentMoves, 1);
  run.tap(rt::Key::F2);
  EXPECT_EQ(c.mCurrentMoves, 0);
  EXPECT_EQ(run.world().first<tv::player>()->x, start_x);
  // Pads still work under the keyboard scheme.
  test::connect_pad(run, 0, "Xbox 360 Controller");
  run.tap(rt::Key::Right);
  // Button 1 undoes the one move just made. Unlike button 2 on the index, it leaves the scheme at
  // 0.
  test::pad_tap(run, 0, 1);
  EXPECT_EQ(c.mCurrentMoves, 0);
  EXPECT_EQ(run.g().mController, 0);
  run.tap(rt::Key::F3);
  EXPECT_EQ(run.world().screen(), "index");
}

// Redo by F9, the left trigger and the touch button, across an undo, a restart and a new
// move: it walks forward what was taken back, never sets the clock, and a move replaces
// what it would have walked.
TEST(Commands, RedoWalksAgainWhatUndoAndRestartTookBack) {
  struct Case {
    const char* name;
    int scheme;
    std::function<void(GameRun&)> redo;
  };
  const Case cases[] = {
      {"F9", 0, [](GameRun& r) { r.tap(rt::Key::F9); }},
      {"the left trigger", 2, [](GameRun& r) { test::pad_tap(r, 0, 7); }},
      {"the left trigger under the keyboard", 0, [](GameRun& r) { test::pad_tap(r, 0, 7); }},
      {"the touch button", 5, [](GameRun& r) { r.click(tv::kRedoAt.x + 16, tv::kRedoAt.y + 16); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameRun run;
    open_puzzle(run, k.scheme);
    if (k.scheme != 2) test::connect_pad(run, 0, "Xbox 360 Controller");
    auto& c = run.c();
    // Sends each action by the device its scheme listens to: the pad under scheme 2, where the
    // keys are silent, and the keyboard under 0 and 5.
    const auto move = [&](rt::Key key, int pad_button) {
      if (k.scheme == 2) test::pad_tap(run, 0, pad_button);
      else run.tap(key);
    };
    move(rt::Key::Right, 11);
    move(rt::Key::Right, 11);  // the push
    move(rt::Key::Down, 14);
    // Entry 1 is the starting position and each move adds one, so three moves give 4, and
    // mCurrentMoves is mUndo_N - 1 throughout.
    ASSERT_EQ(c.mUndo_N, 4);
    const std::string after_all = c.mUndo_item[4];
    move(rt::Key::F1, 1);
    move(rt::Key::F1, 1);
    // A nonzero clock makes the 0 after the restart below meaningful.
    c.mTime = 7;
    k.redo(run);
    EXPECT_EQ(c.mUndo_N, 3);
    EXPECT_EQ(c.mCurrentMoves, 2);
    move(rt::Key::F2, 4);  // restart
    EXPECT_EQ(c.mUndo_N, 1);
    EXPECT_EQ(c.mTime, 0);
    c.mTime = 9;
    // Only three steps lie ahead after the restart, from entry 1 to 4; the fourth redo must stop
    // at the end and change nothing.
    for (int n = 0; n < 4; ++n) k.redo(run);
    EXPECT_EQ(c.mUndo_N, 4);
    EXPECT_EQ(c.mCurrentMoves, 3);
    EXPECT_EQ(c.mUndo_item[4], after_all);
    EXPECT_EQ(tv::undo_getline(c), after_all);
    EXPECT_EQ(c.mTime, 9);
    move(rt::Key::F1, 1);
    move(rt::Key::F1, 1);
    // Two undos went from entry 4 back to 2. This move becomes entry 3 and discards the old 3 and
    // 4, so redo has nothing left to walk.
    move(rt::Key::Down, 14);  // a new move
    ASSERT_EQ(c.mUndo_N, 3);
    const int entries = c.mUndo_N;
    k.redo(run);
    EXPECT_EQ(c.mUndo_N, entries);
    // Slot 0 holds no step, hence the extra one: 3 entries make a size of 4. A leftover old entry
    // 4 would make it 5.
    EXPECT_EQ(c.mUndo_item.size(), static_cast<std::size_t>(entries) + 1);
  }
}

// Under a pad scheme F9 is no key, as F1 is none; under the banner redo does nothing.
TEST(Commands, RedoKeepsToItsSchemesAndWaitsOutTheBanner) {
  GameRun pads;
  open_puzzle(pads, 2);
  test::pad_tap(pads, 0, 11);
  test::pad_tap(pads, 0, 1);
  pads.tap(rt::Key::F9);
  EXPECT_EQ(pads.c().mUndo_N, 1);

  GameRun run;
  open_puzzle(run, 0);
  run.tap(rt::Key::Right);
  run.tap(rt::Key::F1);
  // The banner is put up by hand on an unsolved board with one undone step waiting, so only the
  // banner can be what holds F9 back.
  run.world().create<tv::solved>(0, 0);
  run.tap(rt::Key::F9);
  EXPECT_EQ(run.c().mUndo_N, 1);
}

TEST(Commands, F4TogglesTheVirtualGamepadOnlyUnderTouch) {
  GameRun keys;
  open_puzzle(keys, 0);
  keys.tap(rt::Key::F4);
  EXPECT_EQ(keys.c().mSettings, "1111");

  GameRun touch;
  open_puzzle(touch, 5);
  touch.tap(rt::Key::F4);
  EXPECT_EQ(touch.c().mSettings, "1112");
  // The toggle reaches the settings file at once; only its first four characters are compared.
  EXPECT_EQ(touch.storage().read_text("torvelo.ini").value_or("").substr(0, 4), "1112");
  touch.tap(rt::Key::F4);
  EXPECT_EQ(touch.c().mSettings, "1111");
}

TEST(Commands, ClearingTheRecordKeepsTheAttemptGoing) {
  GameRun run;
  run.frames(1);
  // Written before the index is entered, so that the game picks the records up on its way to the
  // puzzle. Puzzle 2 holds 12 moves and a time of 65; 999 in both places stands for no record.
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", [&] {
    std::vector<std::string> v;
    for (int i = 1; i <= 170; ++i) v.push_back(i == 2 ? "012|065|0" : "999|999|0");
    return v;
  }()));
  open_puzzle(run, 0);
  auto& c = run.c();
  EXPECT_EQ(c.mSave_Moves, 12);
  run.tap(rt::Key::Right);
  run.tap(rt::Key::F5);
  EXPECT_EQ(c.mSave_Moves, 999);
  EXPECT_EQ(c.mSave_Time, 999);
  EXPECT_EQ(c.mPuzzleList[2], "999|999|0");
  EXPECT_EQ(c.mCurrentMoves, 1);
  auto saved = run.storage().read_lines("torvelo.sav");
  ASSERT_TRUE(saved && saved->size() >= 2);
  EXPECT_EQ((*saved)[1], "999|999|0");
}

TEST(Commands, TheBannerTakesOnlyTheConfirmOrAPress) {
  GameRun run;
  open_puzzle(run, 0, 1);
  run.tap(rt::Key::Right);  // pushes the only box onto its target
  // The banner comes up in the frame after the winning move, not in the move's own.
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  run.tap(rt::Key::F3);
  run.tap(rt::Key::F1);
  EXPECT_EQ(run.world().screen(), "puzzle");
  run.tap(rt::Key::Space);
  EXPECT_EQ(run.world().screen(), "index");

  GameRun mouse;
  open_puzzle(mouse, 5, 1);
  mouse.tap(rt::Key::Right);
  mouse.frames(1);
  ASSERT_TRUE(mouse.world().exists<tv::solved>());
  mouse.click(50, 50);
  EXPECT_EQ(mouse.world().screen(), "index");
}

TEST(Commands, TheQuitButtonEndsTheGameOnPressOrRelease) {
  GameRun press;
  press.input().pointer_x = 600;
  press.input().pointer_y = 20;
  // Press and release are set apart by hand, since a click would deliver both. This press comes in
  // the very first frame, so the quit button works while the intro lock still holds back keys.
  press.input().pointer_pressed = press.input().pointer_held = true;
  press.frames(1);
  EXPECT_TRUE(press.world().ended());

  GameRun release;
  test::enter_index(release, 0);
  release.input().pointer_x = 600;
  release.input().pointer_y = 20;
  release.input().pointer_released = true;
  release.frames(1);
  EXPECT_TRUE(release.world().ended());
}

TEST(Commands, GamepadNoticesKeepTheSlotTable) {
  GameRun run;
  auto& in = run.input();
  // Slots 0 and 11 must be marked. The numbers 12 and -1 and the unrelated notice for 3 are mixed
  // in and must leave the entries read below as they are.
  in.notices = {{"gamepad discovered", 0}, {"gamepad discovered", 11}, {"gamepad discovered", 12},
                {"gamepad discovered", -1}, {"something else", 3}};
  run.frames(1);
  EXPECT_EQ(run.g().mGamepad[0], 1);
  EXPECT_EQ(run.g().mGamepad[11], 1);
  EXPECT_EQ(run.g().mGamepad[3], 0);
  in.notices = {{"gamepad lost", 0}};
  run.frames(1);
  EXPECT_EQ(run.g().mGamepad[0], 0);
  EXPECT_EQ(run.g().mGamepad[11], 1);
}

}  // namespace
