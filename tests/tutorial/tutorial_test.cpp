// The tutorial overlay on the first puzzle: when it comes, how its hints give way, where
// its arrows, markers and pointer stand, and how it goes quiet once the puzzle is solved.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input/touch_buttons.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "support/game_run.h"
#include "tutorial/hints.h"
#include "tutorial/tutorial.h"

namespace {

using test::GameRun;

// The shipped tutorial puzzle: two boxes, solved in ten moves (RRULLLULLD).
const char* kTutorialPuzzle =
    "########\r\n"
    "#      #\r\n"
    "#$.  $ #\r\n"
    "#.  @  #\r\n"
    "#      #\r\n"
    "########\r\n"
    "Title: Level 1\r\n"
    "Author: Test\r\n"
    "Limit: 10\r\n"
    "\r\n"
    "#####\r\n"
    "#@$.#\r\n"
    "#####\r\n"
    "Title: Level 2\r\n"
    "Author: Test\r\n"
    "Limit: 1\r\n";

// Cells are 48 pixels wide and the board's corner is at (223, 56), so zero-based column 4 and row
// 3 give (415, 200).
constexpr double kStartX = 223 + 4 * 48;  // row 4, column 5
constexpr double kStartY = 56 + 3 * 48;

// Puzzle n under a scheme, with the record the records file would give it.
void open_with(GameRun& run, int scheme, const std::string& record = "999|999|0", int n = 1) {
  run.frames(31);
  run.g().mController = scheme;
  // The record and the puzzle number must be in place before the screen changes: whether the
  // overlay comes is settled as the puzzle opens. The first field of the record is the move count,
  // so the default of 999 stands for an unsolved puzzle and brings the overlay on puzzle 1.
  run.c().mPuzzleList[n] = record;
  run.c().mCurrentPuzzle = n;
  run.world().goto_screen("puzzle");
  run.frames(1);
  // A failed ASSERT here leaves this helper but not the test that called it, so the test goes on
  // and fails again further down.
  ASSERT_EQ(run.world().screen(), "puzzle");
}

// Looked up afresh on each call, because clearing a record can bring an overlay in the middle of a
// test. The result is null while there is none, so a test that reads through it needs the overlay
// to be up.
tv::tutorial* overlay(GameRun& run) { return run.world().first<tv::tutorial>(); }

// Each letter is a separate press lasting one frame, so "DDDD" is four attempts to move and not
// one long hold. The frame also lets the overlay take note of the move before the next letter.
void keys(GameRun& run, const std::string& moves) {
  for (char m : moves) {
    switch (m) {
      case 'L': run.tap(rt::Key::Left); break;
      case 'R': run.tap(rt::Key::Right); break;
      case 'U': run.tap(rt::Key::Up); break;
      case 'D': run.tap(rt::Key::Down); break;
      default: break;
    }
  }
}

struct Marker {
  double x, y;
  std::string image;
  bool operator==(const Marker&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Marker& m) { return o << m.image << "@" << m.x << "," << m.y; }

// An unused marker is parked one cell up and left of the view's corner instead of being destroyed,
// which is why the count of tutcursor stays at four.
const Marker kHidden{-48, -48, ""};

Marker marker(const tv::tutcursor* m) {
  // A parked marker may still carry the sprite of its last use. Mapping it to kHidden, with no
  // image name, keeps that leftover out of the comparisons.
  if (m->x == -48 && m->y == -48) return kHidden;
  return {m->x, m->y, m->sprite->name};
}

// The order is fixed and the tests compare it exactly. For arrows the four slots are right, up,
// left and down, and a blocked direction leaves its own slot hidden instead of moving the others
// along. For the goal hint the slots are filled with boxes from the first on.
std::vector<Marker> markers(GameRun& run) {
  const tv::tutorial& t = *overlay(run);
  return {marker(t.mID1), marker(t.mID2), marker(t.mID3), marker(t.mID4)};
}

TEST(Tutorial, ComesOnPuzzleOneWhileItsRecordIsAboveTenMoves) {
  struct Case { int puzzle; const char* record; bool shown; };
  // The limit is tested from both sides: a record of 11 moves still brings the overlay and 10 does
  // not. Puzzle 2 has none even when unsolved.
  const Case cases[] = {{1, "999|999|0", true}, {1, "011|030|0", true}, {1, "010|030|1", false},
                        {1, "009|030|1", false}, {2, "999|999|0", false}};
  for (const Case& k : cases) {
    GameRun run(kTutorialPuzzle);
    open_with(run, 0, k.record, k.puzzle);
    EXPECT_EQ(run.world().count<tv::tutorial>(), k.shown ? 1 : 0) << k.puzzle << " " << k.record;
    if (k.shown) {
      EXPECT_EQ(run.world().count<tv::tutcursor>(), 4);
      EXPECT_EQ(run.world().count<tv::cursor_help>(), 1);
    }
  }
}

TEST(Tutorial, ASolveInTenMovesEndsItForLaterVisitsTwelveKeepIt) {
  struct Case { const char* moves; bool back; };
  // The second case steps left and back right before the same ten-move solution, which makes
  // twelve moves. Its record of 12 is still above ten, so the overlay returns on the next visit.
  for (const Case& k : {Case{"RRULLLULLD", false}, Case{"LRRRULLLULLD", true}}) {
    GameRun run(kTutorialPuzzle);
    open_with(run, 0);
    keys(run, k.moves);
    run.frames(1);
    ASSERT_TRUE(run.world().exists<tv::solved>()) << k.moves;
    run.tap(rt::Key::Space);  // closes the banner, back to the index
    run.frames(30);
    ASSERT_EQ(run.world().screen(), "index");
    run.world().goto_screen("puzzle");
    run.frames(1);
    EXPECT_EQ(run.world().exists<tv::tutorial>(), k.back) << k.moves;
  }
}

TEST(Tutorial, APushAdvancesHintOneAtOnceStepsNeedThreeWallsNone) {
  GameRun push(kTutorialPuzzle);
  open_with(push, 0);
  keys(push, "U");
  EXPECT_EQ(overlay(push)->mHint, 1);
  // After the step up, the figure is level with the box in the next column, and the cell beyond
  // that box is free. One step plus a push is fewer than three moves, so it is the push that ends
  // hint 1.
  keys(push, "R");  // pushes the right-hand box
  EXPECT_EQ(overlay(push)->mHint, 2);
  // The step count starts again from zero with each new hint, so the earlier step up does not
  // carry over into hint 2.
  EXPECT_EQ(overlay(push)->mHasPlayerMoved, 0);

  GameRun steps(kTutorialPuzzle);
  open_with(steps, 0);
  keys(steps, "DDDD");  // one step, then three times into the wall below
  // Four presses but one real step: had the three bumps into the wall counted, the hint would
  // already have changed. The two steps left then bring the count to three.
  EXPECT_EQ(overlay(steps)->mHint, 1);
  EXPECT_EQ(overlay(steps)->mHasPlayerMoved, 1);
  keys(steps, "L");
  EXPECT_EQ(overlay(steps)->mHint, 1);
  keys(steps, "L");
  EXPECT_EQ(overlay(steps)->mHint, 2);
}

// A redo counts as the move it repeats: a step as a step, a push as a push.
TEST(Tutorial, ARedoCountsAsTheMoveItRepeats) {
  GameRun steps(kTutorialPuzzle);
  open_with(steps, 0);
  keys(steps, "D");
  steps.tap(rt::Key::F1);
  steps.tap(rt::Key::F9);
  // The step and its redo make two, and the undo between them neither adds to the count nor takes
  // from it. Two is still short of the three that hint 1 needs.
  EXPECT_EQ(overlay(steps)->mHasPlayerMoved, 2);
  EXPECT_EQ(overlay(steps)->mHint, 1);

  // On the hint that a push ends (or three steps), the push redone ends it.
  GameRun push(kTutorialPuzzle);
  open_with(push, 0);
  keys(push, "UR");  // the push
  push.tap(rt::Key::F1);
  // The hint is set by hand after the undo, and the progress variables are then initialised, so
  // that what was done under the earlier hint has no part in the result. A single step would not
  // end hint 4, so reaching 5 shows that the redo was taken as a push.
  overlay(push)->mHint = 4;
  tv::init_tutorial_Fx_vars(*overlay(push));
  push.tap(rt::Key::F9);
  EXPECT_EQ(overlay(push)->mHint, 5);
}

TEST(Tutorial, ArrowsShowFreeCellsOnHintOneAndPushableBoxesOnHintTwo) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 0);
  run.frames(1);
  const double x = kStartX, y = kStartY;
  EXPECT_EQ(markers(run), (std::vector<Marker>{{x + 48, y, "tutcursorR"}, {x, y - 48, "tutcursorU"},
                                               {x - 48, y, "tutcursorL"}, {x, y + 48, "tutcursorD"}}));
  keys(run, "U");  // now the right-hand box stands to the right
  // The right-hand slot is hidden because a box fills that cell: on hint 1 an arrow needs an empty
  // cell, even where the box could be pushed. The other three arrows have moved up one cell with
  // the figure.
  EXPECT_EQ(markers(run), (std::vector<Marker>{kHidden, {x, y - 96, "tutcursorU"},
                                               {x - 48, y - 48, "tutcursorL"}, {x, y, "tutcursorD"}}));
  keys(run, "LR");  // the third step: hint 2, beside a box that can move right
  ASSERT_EQ(overlay(run)->mHint, 2);
  EXPECT_EQ(markers(run), (std::vector<Marker>{{x + 48, y - 48, "tutcursorR"}, kHidden, kHidden, kHidden}));
  // The left-hand box stands against the wall: no arrow towards it.
  GameRun wall(kTutorialPuzzle);
  open_with(wall, 0);
  // Two steps left and one up are the three that end hint 1. They leave the figure just right of
  // the left-hand box, which has the wall behind it. The other neighbours hold no box, so no arrow
  // is left to show.
  keys(wall, "LLU");
  ASSERT_EQ(overlay(wall)->mHint, 2);
  EXPECT_EQ(markers(wall), (std::vector<Marker>{kHidden, kHidden, kHidden, kHidden}));
}

TEST(Tutorial, UndoHintTakesF1WithNothingToUndoAndARestartKeepsTheHint) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 0);
  // The first three steps end hint 1 and the fourth ends hint 2, which needs one. They go back and
  // forth in the free row, so no box is pushed and the figure is back on its starting cell.
  keys(run, "LRL" "R");
  ASSERT_EQ(overlay(run)->mHint, 3);
  run.tap(rt::Key::F2);
  EXPECT_EQ(overlay(run)->mHint, 3);
  EXPECT_EQ(run.c().mCurrentMoves, 0);
  // The restart has just emptied the undo history, so this F1 has nothing to take back, yet the
  // press itself is enough to end hint 3.
  run.tap(rt::Key::F1);
  EXPECT_EQ(overlay(run)->mHint, 4);
  // The goal hint: markers on both boxes in reading order, the targets pulsing.
  run.frames(1);
  EXPECT_EQ(markers(run), (std::vector<Marker>{{271, 152, "tutcursor"}, {463, 152, "tutcursor"}, kHidden, kHidden}));
  // The pulse is the targets' own animation, run at 0.05 images a frame while the goal hint is up.
  for (const tv::dot* d : run.world().each<tv::dot>()) EXPECT_DOUBLE_EQ(d->image_speed, 0.05);
  // Targets made anew by a restart during the hint stand still.
  run.tap(rt::Key::F2);
  for (const tv::dot* d : run.world().each<tv::dot>()) EXPECT_DOUBLE_EQ(d->image_speed, 0);
  EXPECT_EQ(overlay(run)->mHint, 4);
  keys(run, "LRL");
  run.frames(1);  // the re-created figure steps after the overlay: it sees the step a frame later
  EXPECT_EQ(overlay(run)->mHint, 5);
  for (const tv::dot* d : run.world().each<tv::dot>()) {
    // Both values matter: a speed of zero stops the pulse, and an index of zero puts each target
    // back on its first image instead of freezing it halfway.
    EXPECT_DOUBLE_EQ(d->image_speed, 0);
    EXPECT_DOUBLE_EQ(d->image_index, 0);
  }
}

TEST(Tutorial, TheTargetsStopWhenTheGoalHintEnds) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 0);
  overlay(run)->mHint = 3;
  run.tap(rt::Key::F1);
  run.frames(30);
  ASSERT_EQ(overlay(run)->mHint, 4);
  // Thirty frames at 0.05 add up to about one and a half images, so the animation has left its
  // first image. Without this check the zero expected at the end could pass on targets that had
  // not moved at all.
  EXPECT_GT(run.world().first<tv::dot>()->image_index, 0);
  keys(run, "U" "R");  // a push ends the goal hint
  EXPECT_EQ(overlay(run)->mHint, 5);
  for (const tv::dot* d : run.world().each<tv::dot>()) EXPECT_DOUBLE_EQ(d->image_index, 0);
}

TEST(Tutorial, NextHintBySchemeAndClearRecordButton) {
  struct Case { int hint, scheme; bool cross; int next; };
  // Hint 7 is about the on-screen gamepad, so just touch goes from 6 to 7 and the other schemes go
  // to 8. Under touch, hint 9 needs the clear-record cross to point at; with no cross, 8 wraps
  // round to 1. Keys and pads have a command for it and go on to 9 either way.
  const Case cases[] = {{6, 5, false, 7}, {6, 0, false, 8}, {6, 3, false, 8}, {7, 5, false, 8},
                        {8, 5, true, 9},  {8, 5, false, 1}, {8, 0, false, 9}, {8, 4, false, 9},
                        {9, 5, true, 1},  {9, 0, false, 1}, {1, 0, false, 2}, {5, 5, false, 6}};
  for (const Case& k : cases) {
    EXPECT_EQ(tv::next_hint(k.hint, k.scheme, k.cross), k.next) << k.hint << " " << k.scheme << " " << k.cross;
  }
}

TEST(Tutorial, ThePointerAimsAtTheButtonOrGlyphOfTheHint) {
  struct Case { int hint, scheme; std::optional<tv::Point> at; };
  const std::optional<tv::Point> none;
  const Case cases[] = {
      {1, 5, none}, {2, 0, none}, {4, 5, none}, {4, 2, none},
      {3, 5, tv::Point{32, 368}}, {3, 0, tv::Point{32, 376}}, {3, 1, tv::Point{32, 376}},
      {5, 5, tv::Point{128, 368}}, {5, 0, tv::Point{608, 32}}, {5, 4, tv::Point{608, 32}},
      {6, 5, tv::Point{80, 368}}, {6, 0, tv::Point{176, 376}}, {6, 3, tv::Point{176, 376}},
      {7, 5, tv::Point{176, 368}}, {8, 5, tv::Point{560, 32}}, {8, 2, tv::Point{560, 32}},
      {9, 0, tv::Point{528, 376}}, {9, 4, tv::Point{528, 376}},
  };
  for (const Case& k : cases) {
    // The third argument is the place of the clear-record cross. No row here depends on it: under
    // keyboard and pad, hint 9 points at a fixed glyph, and the touch case is tested with a real
    // cross in HintNineClearsTheRecordByTouchOrF5.
    const auto at = tv::help_point(k.hint, k.scheme, tv::Point{128, 255});
    ASSERT_EQ(at.has_value(), k.at.has_value()) << k.hint << " " << k.scheme;
    if (!at) continue;
    EXPECT_EQ(at->x, k.at->x) << k.hint << " " << k.scheme;
    EXPECT_EQ(at->y, k.at->y) << k.hint << " " << k.scheme;
  }
}

// Every hint's words under touch, the pads and the keyboard, as the player reads them. The
// four pad schemes share their words: the glyph beside the command tells the button.
TEST(Tutorial, EachHintSaysItsWordsUnderEachScheme) {
  struct Case { int hint; const char* touch[2]; const char* pads[2]; const char* keys[2]; };
  const Case cases[] = {
      {1, {"TOUCH SCREEN OR USE", "MOUSE TO MOVE PLAYER"}, {"USE D-PAD TO", "MOVE PLAYER"},
       {"USE ARROW KEYS", "TO MOVE PLAYER"}},
      {2, {"TOUCH TO MOVE BLOCKS", "ONE AT A TIME"}, {"YOU CAN PUSH ONE", "BLOCK AT A TIME"},
       {"YOU CAN PUSH ONE", "BLOCK AT A TIME"}},
      {3, {"TOUCH TO UNDO A MOVE", ""}, {"USE BUTTON TO", "UNDO LAST MOVE"}, {"USE F1 TO UNDO MOVE", ""}},
      {4, {"PUSH EACH BLOCK TO A", "DESIGNATED LOCATION"}, {"PUSH EACH BLOCK TO A", "DESIGNATED LOCATION"},
       {"PUSH EACH BLOCK TO A", "DESIGNATED LOCATION"}},
      {5, {"TOUCH TO RETURN TO", "THE PUZZLE INDEX"}, {"USE BUTTON TO RETURN", "TO THE PUZZLE INDEX"},
       {"USE BACKSPACE TO GO", "TO THE PUZZLE INDEX"}},
      {6, {"TOUCH TO RESTART", "THE CURRENT PUZZLE"}, {"USE BUTTON TO RESTART", "THE CURRENT PUZZLE"},
       {"USE F2 TO RESTART", "THE CURRENT PUZZLE"}},
      {7, {"TOUCH TO SWITCH TO THE", "ONSCREEN VIRTUAL GAMEPAD"}, {"", ""}, {"", ""}},
      {8, {"TOUCH TO SWITCH", "MUSIC ON OR OFF"}, {"USE BUTTON TO SWITCH", "MUSIC ON OR OFF"},
       {"USE F6 TO SWITCH", "MUSIC ON OR OFF"}},
      {9, {"TOUCH TO CLEAR RECORD", "OF THE CURRENT PUZZLE"}, {"USE BUTTON TO CLEAR", "RECORD OF CURRENT PUZZLE"},
       {"USE F5 TO CLEAR RECORD", "OF CURRENT PUZZLE"}},
  };
  // The lines are taken as a reference to an array of two, so a table row with another number of
  // lines would not compile.
  auto expect = [](int hint, int scheme, const char* const (&lines)[2]) {
    const tv::HintText t = tv::hint_text(hint, scheme);
    EXPECT_EQ(t.line1, lines[0]) << "hint " << hint << " scheme " << scheme;
    EXPECT_EQ(t.line2, lines[1]) << "hint " << hint << " scheme " << scheme;
  };
  for (const Case& k : cases) {
    expect(k.hint, 5, k.touch);
    // Schemes 1 to 4 are the pads, 0 is the keyboard and 5 is touch. The empty pad and keyboard
    // words for hint 7 match next_hint, which passes over that hint outside touch.
    for (int pad = 1; pad <= 4; ++pad) expect(k.hint, pad, k.pads);
    expect(k.hint, 0, k.keys);
  }
}

TEST(Tutorial, WhatEndsEachHint) {
  struct Case { int hint; tv::HintProgress p; bool done; };
  // Each helper sets one field and leaves the rest at their defaults, so a row shows what that one
  // cause does alone. flag takes a pointer to the member to set, which lets one helper serve the
  // push and all the command keys.
  auto moves = [](int n) { tv::HintProgress p; p.moves = n; return p; };
  auto flag = [](bool tv::HintProgress::*f) { tv::HintProgress p; p.*f = true; return p; };
  // The steps needed differ by hint: three for 1 and 4, two for 3 and 5, one for 2, 6 and 9. Each
  // threshold above one is tested just below and at its value. A command key ends its own hint and
  // is tested against a neighbouring key that must not.
  const Case cases[] = {
      {1, moves(2), false}, {1, moves(3), true}, {1, flag(&tv::HintProgress::pushed), true},
      {2, moves(0), false}, {2, moves(1), true},
      {3, moves(1), false}, {3, moves(2), true}, {3, flag(&tv::HintProgress::f1), true},
      {3, flag(&tv::HintProgress::f2), false},
      {4, moves(2), false}, {4, moves(3), true},
      // The index hint is followed by leaving the screen; a push alone does not end it.
      {5, moves(1), false}, {5, moves(2), true}, {5, flag(&tv::HintProgress::pushed), false},
      {6, flag(&tv::HintProgress::f2), true}, {6, flag(&tv::HintProgress::f1), false}, {6, moves(1), true},
      {7, flag(&tv::HintProgress::f4), true}, {7, flag(&tv::HintProgress::f6), false},
      {8, flag(&tv::HintProgress::f6), true}, {8, flag(&tv::HintProgress::f5), false},
      {9, flag(&tv::HintProgress::f5), true}, {9, flag(&tv::HintProgress::f4), false}, {9, moves(1), true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(tv::hint_done(k.hint, k.p), k.done)
        << "hint " << k.hint << " moves " << k.p.moves << " pushed " << k.p.pushed;
  }
}

TEST(Tutorial, HintNineClearsTheRecordByTouchOrF5) {
  GameRun touch(kTutorialPuzzle);
  // Twelve moves is above ten, so the overlay is up, and it is also a real record, so there is a
  // cross to clear it with.
  open_with(touch, 5, "012|065|0");
  overlay(touch)->mHint = 9;
  // The pointer is placed during a frame, so after the hint is set by hand one frame must run
  // before its position can be read.
  touch.frames(1);
  const tv::redcross* cross = touch.world().first<tv::redcross>();
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(overlay(touch)->mID5->x, cross->x + 8);
  EXPECT_EQ(overlay(touch)->mID5->y, cross->y + 8);
  touch.click(140, 265);
  // The cleared record reads 999 again and the cross goes with it. The overlay was already up, so
  // clearing must not add a second one.
  EXPECT_EQ(touch.c().mSave_Moves, 999);
  EXPECT_FALSE(touch.world().exists<tv::redcross>());
  EXPECT_EQ(overlay(touch)->mHint, 1);
  EXPECT_EQ(touch.world().count<tv::tutorial>(), 1);

  GameRun keys(kTutorialPuzzle);
  open_with(keys, 0, "012|065|0");
  overlay(keys)->mHint = 9;
  keys.frames(1);
  EXPECT_EQ(overlay(keys)->mID5->x, 528);
  EXPECT_EQ(overlay(keys)->mID5->y, 376);
  keys.tap(rt::Key::F5);
  EXPECT_EQ(keys.c().mPuzzleList[1], "999|999|0");
  EXPECT_EQ(overlay(keys)->mHint, 1);
}

TEST(Tutorial, ClearingARecordOfTenOrFewerBringsTheOverlayAtOnce) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 0, "010|030|1");
  ASSERT_FALSE(run.world().exists<tv::tutorial>());
  run.tap(rt::Key::F5);
  EXPECT_TRUE(run.world().exists<tv::tutorial>());
  // The record is already clear and the overlay is standing. A second F5 must not stack another on
  // top of it.
  run.tap(rt::Key::F5);
  EXPECT_EQ(run.world().count<tv::tutorial>(), 1);
}

TEST(Tutorial, MusicHintUnderTouchWithoutARecordLeadsBackToOne) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 5);
  overlay(run)->mHint = 8;
  run.frames(1);
  EXPECT_EQ(overlay(run)->mID5->x, 560);
  EXPECT_EQ(overlay(run)->mID5->y, 32);
  run.click(555, 25);  // the music button
  // With no record there is no cross for hint 9 to point at, so touch wraps round to hint 1. The
  // keyboard run below has no record either, but goes on to 9 because F5 needs no cross.
  EXPECT_EQ(overlay(run)->mHint, 1);

  GameRun keys(kTutorialPuzzle);
  open_with(keys, 0);
  overlay(keys)->mHint = 8;
  keys.tap(rt::Key::F6);
  keys.frames(1);
  EXPECT_EQ(overlay(keys)->mHint, 9);
}

TEST(Tutorial, CommandsCountOnlyWhenTheyTakeEffect) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 0);
  overlay(run)->mHint = 7;  // never shown under the keyboard; F4 must not end it
  run.tap(rt::Key::F4);
  // The counter is checked as well as the hint: a press stored now could end the hint at a later
  // frame.
  EXPECT_EQ(overlay(run)->mF4Pressed, 0);
  EXPECT_EQ(overlay(run)->mHint, 7);

  GameRun touch(kTutorialPuzzle);
  open_with(touch, 5);
  overlay(touch)->mHint = 7;
  touch.frames(1);
  EXPECT_EQ(overlay(touch)->mID5->x, 176);
  touch.click(170, 360);
  EXPECT_EQ(overlay(touch)->mHint, 8);
}

TEST(Tutorial, ATapToMoveWalkCountsNoStep) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 5);
  // Even the shortest way is five cells, three left and two up. If the cells of a walk counted as
  // steps, hint 1, which needs three, would be over.
  run.click(223 + 48 + 10, 56 + 48 + 10);  // row 2, column 2: a walk of several cells
  EXPECT_GT(run.c().mCurrentMoves, 1);
  EXPECT_EQ(overlay(run)->mHasPlayerMoved, 0);
  EXPECT_EQ(overlay(run)->mHint, 1);
}

TEST(Tutorial, TheStepCounterStopsAtOneHundred) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 0);
  // The function is called directly with no frame in between, so the overlay gets no chance to
  // move to the next hint and reset the count on the way to the limit.
  for (int i = 0; i < 150; ++i) tv::has_player_moved(run.world());
  EXPECT_EQ(overlay(run)->mHasPlayerMoved, 100);
}

TEST(Tutorial, TheQuestionMarkPulsesBetweenPointEightAndOnePointTwo) {
  GameRun run(kTutorialPuzzle);
  open_with(run, 0);
  // One whole cycle, a tenth for each tick: up to 1.2, down through 1.0 to 0.8 and back. Eight
  // ticks of five frames make it 40 frames long.
  const double expected[] = {1.1, 1.2, 1.1, 1.0, 0.9, 0.8, 0.9, 1.0};
  const int phase = 5 - overlay(run)->timer[0];  // frames until the first tick
  // 5 - phase is timer[0] again, the frames left on the timer, so the first value is read right
  // after the next tick whatever the opening frames have used up.
  run.frames(5 - phase);
  for (double z : expected) {
    // Tenths have no exact binary form and repeated adding gathers small errors, hence a tolerance
    // and not an exact comparison.
    EXPECT_NEAR(overlay(run)->mZoom, z, 1e-9);
    run.frames(5);
  }
}

TEST(Tutorial, TheTextStandsBottomRightAndGoesWithTheBanner) {
  // Whether anything white is drawn in the box (view pixels).
  auto inked = [](const rt::World& w, int x0, int y0, int x1, int y1) {
    // Reads the drawn canvas itself. The right and bottom edges are left out, so the two boxes
    // tested below share x = 624 without overlapping.
    const rt::Image& px = w.canvas().pixels();
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (px.at(x, y)[0] > 240 && px.at(x, y)[1] > 240 && px.at(x, y)[2] > 240) return true;
    return false;
  };
  GameRun run(kTutorialPuzzle);
  open_with(run, 0);
  run.frames(1);
  // "USE ARROW KEYS" / "TO MOVE PLAYER": 14 characters from x = 400 to 624.
  EXPECT_TRUE(inked(run.world(), 400, 320, 624, 352));
  // Fourteen characters of 16 pixels fill 224, from 400 up to 624. Ink beyond that would mean the
  // text is wider or stands further right.
  EXPECT_FALSE(inked(run.world(), 624, 320, 640, 352));
  keys(run, "RRULLLULLD");
  run.frames(2);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  // The overlay outlives the solve and just goes quiet, so its markers and hint can still be read
  // while the banner is up.
  ASSERT_TRUE(overlay(run) != nullptr);
  EXPECT_EQ(markers(run), (std::vector<Marker>{kHidden, kHidden, kHidden, kHidden}));
  EXPECT_EQ(overlay(run)->mID5->x, -48);
  const int hint = overlay(run)->mHint;
  keys(run, "LLL");
  // Three moves would be enough to end several of the hints, so an unchanged number shows that
  // input under the banner is not counted.
  EXPECT_EQ(overlay(run)->mHint, hint);
}

TEST(Tutorial, APuzzleMissingFromTheFileLeavesTheOverlayWithNothingToPointAt) {
  // An empty puzzle file gives no board and no figure, but the overlay still comes because it
  // depends on the puzzle number and the record. The clicks and frames then put it through input
  // and drawing with nothing to measure from: the markers stay parked and the hint stays at 1.
  GameRun run("");
  open_with(run, 5);
  ASSERT_TRUE(run.world().exists<tv::tutorial>());
  ASSERT_FALSE(run.world().exists<tv::player>());
  run.click(400, 200);
  run.click(60, 190);
  run.frames(10);
  EXPECT_EQ(markers(run), (std::vector<Marker>{kHidden, kHidden, kHidden, kHidden}));
  EXPECT_EQ(overlay(run)->mHint, 1);
}

}  // namespace
