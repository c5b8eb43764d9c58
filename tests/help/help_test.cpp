// The help in the whole game: hints walked to a solve, the dead-end warning and its
// marks, the way back to safety, and the command's keys, button and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/puzzles/puzzle_reader.h"
#include "game/game.h"
#include "help/dead_end.h"
#include "help/help_search.h"
#include "help/hint_command.h"
#include "help/hint_marker.h"
#include "play/pieces.h"
#include "solver/analysis.h"
#include "play/solved.h"
#include "shell/commands.h"
#include "support/game_run.h"
#include "tutorial/tutorial.h"

namespace {

using test::GameRun;

std::string shipped_file() {
  std::ifstream in(TORVELO_SOURCE_DIR "/assets/Torvelo.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A box in the middle row; the one target lies in the same row. Pushed down onto the
// bottom row, the box can never come back up.
const char* const kCornerPuzzle = test::kOneBoxPuzzle;

rt::Key key_toward(double from_x, double from_y, double to_x, double to_y) {
  if (to_x > from_x) return rt::Key::Right;
  if (to_x < from_x) return rt::Key::Left;
  return to_y < from_y ? rt::Key::Up : rt::Key::Down;
}

// Presses F8 and counts the frames until the arrow shows (-1 when it does not within 60).
int ask_for_hint(GameRun& run) {
  run.tap(rt::Key::F8);
  for (int frames = 1; frames <= 60; ++frames) {
    if (run.world().exists<tv::hint_marker>()) return frames;
    run.frames(1);
  }
  return -1;
}

void walk(GameRun& run, const std::string& keys) {
  for (char k : keys) {
    run.tap(k == 'l' ? rt::Key::Left : k == 'r' ? rt::Key::Right : k == 'u' ? rt::Key::Up : rt::Key::Down);
  }
}

// Puzzle 120, hint after hint: every arrow shows within 30 frames of the press, following
// them solves the puzzle in exactly its limit, and the record is kept as for any solve.
TEST(Help, HintsWalkAShippedPuzzleToItsLimit) {
  GameRun run(shipped_file());
  run.open_puzzle(120, 0);
  const int limit = run.c().mLimit;
  ASSERT_GT(limit, 0);
  int worst = 0;
  for (int move = 0; move < limit + 5 && run.c().mSolved == 0; ++move) {
    const int frames = ask_for_hint(run);
    ASSERT_GT(frames, 0) << "no hint at move " << move;
    worst = std::max(worst, frames);
    const tv::hint_marker* m = run.world().first<tv::hint_marker>();
    const tv::player* p = run.world().first<tv::player>();
    ASSERT_DOUBLE_EQ(std::abs(m->x - p->x) + std::abs(m->y - p->y), tv::kCell);
    run.tap(key_toward(p->x, p->y, m->x, m->y));
    run.frames(1);
    // The next move takes the arrow away.
    EXPECT_FALSE(run.world().exists<tv::hint_marker>()) << move;
  }
  EXPECT_EQ(run.c().mSolved, 1);
  EXPECT_EQ(run.c().mCurrentMoves, limit);
  EXPECT_LE(worst, 30);
  run.frames(2);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_EQ(std::stoi(run.c().mPuzzleList[120].substr(0, 3)), limit);
  EXPECT_EQ(run.c().mPuzzleList[120].back(), '1');
  // Under the banner the command does nothing.
  run.tap(rt::Key::F8);
  run.frames(2);
  EXPECT_FALSE(run.world().exists<tv::hint_marker>());
}

TEST(Help, TheArrowGoesAfterThreeSeconds) {
  GameRun run(kCornerPuzzle);
  run.open_puzzle(1, 0);
  ASSERT_GT(ask_for_hint(run), 0);
  const tv::hint_marker* m = run.world().first<tv::hint_marker>();
  EXPECT_EQ(m->x, tv::kBoardX + 2 * tv::kCell);  // the step right, beside the figure
  EXPECT_EQ(m->y, tv::kBoardY + 2 * tv::kCell);
  run.frames(tv::kHintFrames - 2);
  EXPECT_TRUE(run.world().exists<tv::hint_marker>());
  run.frames(3);
  EXPECT_FALSE(run.world().exists<tv::hint_marker>());
}

// Pushed onto the bottom row the box is lost: the warning and its cross come by
// themselves; the hint command then takes back the push and the step after it in one go,
// as two presses of undo would, the tutorial's undo hint included.
TEST(Help, DeadEndIsShownAndTheCommandGoesBackToSafety) {
  GameRun run(kCornerPuzzle);
  run.open_puzzle(1, 0);
  const tv::tutorial* t = run.world().first<tv::tutorial>();
  ASSERT_NE(t, nullptr);
  walk(run, "urr");
  run.frames(20);
  nlohmann::json h = tv::help_state(run.world());
  EXPECT_FALSE(h["dead_end"]);
  walk(run, "d");  // the push
  run.frames(1);
  h = tv::help_state(run.world());
  EXPECT_TRUE(h["dead_end"]);
  EXPECT_EQ(h["lost_boxes"], nlohmann::json::parse("[[367.0, 200.0]]"));
  walk(run, "l");
  run.frames(1);
  ASSERT_TRUE(tv::help_state(run.world())["dead_end"]);
  ASSERT_EQ(run.c().mUndo_N, 6);
  ASSERT_EQ(t->mHint, 3);  // the undo hint, waiting
  const int time = run.c().mTime;

  run.tap(rt::Key::F8);
  run.frames(2);
  EXPECT_EQ(run.c().mUndo_N, 4);
  EXPECT_EQ(run.c().mCurrentMoves, 3);
  EXPECT_EQ(run.c().mTime, time);
  EXPECT_FALSE(tv::help_state(run.world())["dead_end"]);
  EXPECT_EQ(t->mHint, 4);
  const tv::box* b = run.world().first<tv::box>();
  EXPECT_EQ(b->x, tv::kBoardX + 3 * tv::kCell);
  EXPECT_EQ(b->y, tv::kBoardY + 2 * tv::kCell);
  // Safe again, the command gives a hint as ever.
  EXPECT_GT(ask_for_hint(run), 0);
}

// Moves made a frame apart on puzzle 170 leave the search no time to answer any of them,
// so the way back has to search the history itself: it lands on the last entry before the
// push that lost the puzzle, whatever came after it.
TEST(Help, BackToSafetySearchesAHistoryItNeverJudged) {
  GameRun run(shipped_file());
  run.open_puzzle(170, 0);
  std::istringstream in(shipped_file());
  const auto texts = puzzles::read_all_puzzles(in, 170);
  solver::Board b = solver::board_from_rows(texts[169].rows);
  const std::string way = solver::solve(b).solution;
  auto key = [](int d) { return std::array{rt::Key::Left, rt::Key::Up, rt::Key::Right, rt::Key::Down}[d]; };
  auto letter_dir = [](char m) { return static_cast<int>(std::string("lurd").find(static_cast<char>(std::tolower(m)))); };
  // Along the shortest way until a push off it loses the puzzle.
  int fatal = -1;
  std::size_t played = 0;
  for (; played < way.size() && fatal < 0; ++played) {
    if (played >= 12) {
      for (int d = 0; d < 4 && fatal < 0; ++d) {
        solver::Board next;
        if (!solver::replay(b, std::string(1, solver::kPushLetter[d]), next)) continue;
        solver::Analysis a;
        a.start(next, false);
        while (!a.done()) a.run(1 << 20);
        if (a.verdict() == solver::Verdict::Dead) fatal = d;
      }
      if (fatal >= 0) break;
    }
    run.tap(key(letter_dir(way[played])));
    solver::Board next;
    ASSERT_TRUE(solver::replay(b, way.substr(played, 1), next));
    b = next;
  }
  ASSERT_GE(fatal, 0);
  const int safe_entry = run.c().mUndo_N;
  run.tap(key(fatal));
  ASSERT_EQ(run.c().mUndo_N, safe_entry + 1);
  // A few steps more in the dead end, back and forth.
  for (int d : {0, 2, 1, 3}) run.tap(key(d));
  ASSERT_GT(run.c().mUndo_N, safe_entry);
  run.tap(rt::Key::F8);
  int frames = 1;
  for (; frames < 120 && run.c().mUndo_N != safe_entry; ++frames) run.frames(1);
  EXPECT_EQ(run.c().mUndo_N, safe_entry);
  // Not at once: nothing was known of the entries before the push.
  EXPECT_GT(frames, 1);
  std::cout << "back to safety on puzzle 170 after " << frames << " frames\n";
  EXPECT_EQ(run.c().mCurrentMoves, static_cast<int>(played));
  run.frames(1);
  EXPECT_EQ(tv::help_state(run.world())["dead_end"], false);
}

// In a dead end the warning's line and the cross on the lost box are all that the
// screen gains, in either layout and with the tutorial showing: the same game with the
// help taken away draws every other pixel alike.
TEST(Help, TheWarningAndTheMarkAreAllThatADeadEndAdds) {
  for (bool pad_on : {false, true}) {
    SCOPED_TRACE(pad_on ? "virtual gamepad on" : "side panel");
    GameRun with(kCornerPuzzle), without(kCornerPuzzle);
    for (GameRun* run : {&with, &without}) {
      run->open_puzzle(1, 5);
      if (pad_on) tv::cmd_toggle_pad(run->c());
      walk(*run, "urrd");
      run->frames(2);
    }
    ASSERT_TRUE(with.world().exists<tv::tutorial>());
    ASSERT_TRUE(tv::help_state(with.world())["dead_end"]);
    without.world().remove(*without.world().first<tv::help>());
    with.frames(1);
    without.frames(1);
    struct Box {
      int x0, y0, x1, y1;
      bool inked = false;
    };
    std::vector<Box> allowed;
    const tv::WarningLine l = tv::dead_end_line(with.c());
    const int x0 = static_cast<int>(l.x), y0 = static_cast<int>(l.y);
    allowed.push_back({x0, y0, x0 + 16 * static_cast<int>(std::string(l.text).size()), y0 + 16});
    allowed.push_back({367, 200, 367 + 48, 200 + 48});  // the lost box's cell
    const rt::Image& a = with.world().canvas().pixels();
    const rt::Image& b = without.world().canvas().pixels();
    int stray = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        if (std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y))) continue;
        bool inside = false;
        for (Box& box : allowed) {
          if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) inside = box.inked = true;
        }
        if (!inside) ++stray;
      }
    }
    EXPECT_EQ(stray, 0);
    for (const Box& box : allowed) EXPECT_TRUE(box.inked) << box.x0 << "," << box.y0;
  }
}

TEST(Help, KeysButtonsAndSchemes) {
  struct Case {
    const char* name;
    int scheme;
    bool use_pad;
    bool shows;
  };
  const Case cases[] = {
      {"F8 under the keyboard", 0, false, true},
      {"F8 under mouse/touch", 5, false, true},
      {"F8 under a pad scheme", 1, false, false},
      {"the right trigger under a pad scheme", 2, true, true},
      {"the right trigger under the keyboard", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(kCornerPuzzle);
    run.input().pads[0].connected = true;
    run.open_puzzle(1, c.scheme);
    run.g().mGamepad[0] = 1;
    run.frames(1);
    if (c.use_pad) {
      run.input().pads[0].pressed[8] = run.input().pads[0].held[8] = true;
      run.frames(1);
      run.input().pads[0].held[8] = false;
    } else {
      run.tap(rt::Key::F8);
    }
    run.frames(20);
    EXPECT_EQ(run.world().exists<tv::hint_marker>(), c.shows);
  }
}

TEST(Help, TheTouchButtonAsksAndLeavesWithTheBanner) {
  GameRun run(kCornerPuzzle);
  run.open_puzzle(1, 5);
  const tv::hint* button = run.world().first<tv::hint>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->x, tv::kHintAt.x);
  EXPECT_EQ(button->y, tv::kHintAt.y);
  run.click(tv::kHintAt.x + 16, tv::kHintAt.y + 16);
  run.frames(10);
  EXPECT_TRUE(run.world().exists<tv::hint_marker>());
  walk(run, "rrrr");
  run.frames(2);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_FALSE(run.world().exists<tv::hint>());
  // Outside mouse/touch there is no button.
  GameRun keys(kCornerPuzzle);
  keys.open_puzzle(1, 0);
  EXPECT_FALSE(keys.world().exists<tv::hint>());
}

// Boards the help cannot speak of: a puzzle that is not in the file (no board at all), one
// wider than the grid, one with a box too many. The command does nothing and nothing breaks.
TEST(Help, BoardsWithoutAnAnswerLeaveTheCommandIdle) {
  const std::vector<std::string> files = {
      kCornerPuzzle,
      "##########\r\n#@ $    .#\r\n##########\r\nTitle: Level 2\r\nAuthor: Test\r\nLimit: 7\r\n",
      "######\r\n#@$$.#\r\n######\r\nTitle: Level 2\r\nAuthor: Test\r\nLimit: 1\r\n",
  };
  for (const auto& file : files) {
    GameRun run(file);
    run.open_puzzle(2, 0);
    run.tap(rt::Key::F8);
    run.frames(40);
    const nlohmann::json h = tv::help_state(run.world());
    EXPECT_EQ(h["hint"], nullptr);
    EXPECT_EQ(h["dead_end"], false);
    EXPECT_FALSE(run.world().first<tv::help>()->active());
  }
}

}  // namespace

namespace {

// Puzzle 170 after uLLdlU is dead, as only the full search can tell. Walking about it
// without a push from the frame its verdict first shows, a step at a time with `gap`
// frames between, the warning shows on every frame and no mark once shown goes: a step
// that pushes nothing asks nothing new. (Here no box is lost by itself: two boxes want
// the one target left to them.)
TEST(Help, AWalkInADeadEndKeepsTheWarningOnEveryFrame) {
  for (int gap : {15, 8, 1}) {
    SCOPED_TRACE("steps " + std::to_string(gap) + " frames apart");
    GameRun run(shipped_file());
    run.open_puzzle(170, 0);
    walk(run, "u");
    run.tap(rt::Key::Left);
    run.tap(rt::Key::Left);
    walk(run, "dl");
    run.tap(rt::Key::Up);
    ASSERT_EQ(run.c().mUndo_N, 7);
    int frames = 0;
    while (!tv::help_state(run.world())["dead_end"] && frames < 120) {
      run.frames(1);
      ++frames;
    }
    ASSERT_TRUE(tv::help_state(run.world())["dead_end"]) << "no verdict within 120 frames";
    ASSERT_GT(frames, 1) << "the full search, not a cheap test, finds this one";
    std::set<std::vector<double>> marks;
    int shown = 0, looked = 0, marks_lost = 0;
    for (char step : std::string("rrrdulllrrrd")) {
      const int entries = run.c().mUndo_N;
      walk(run, std::string(1, step));
      ASSERT_EQ(run.c().mUndo_N, entries + 1) << "the step " << step << " was not made";
      for (int f = 0; f < gap; ++f) {
        const nlohmann::json h = tv::help_state(run.world());
        ++looked;
        shown += h["dead_end"] == true;
        std::set<std::vector<double>> now;
        for (const auto& m : h["lost_boxes"]) now.insert(m.get<std::vector<double>>());
        marks_lost += !std::includes(now.begin(), now.end(), marks.begin(), marks.end());
        marks = now;
        if (f + 1 < gap) run.frames(1);
      }
    }
    EXPECT_EQ(shown, looked);
    EXPECT_EQ(marks_lost, 0);
  }
}

// The marks of a lost box stay through a walk, and a push, or an undo that takes one back,
// asks again for the boxes as they then stand.
TEST(Help, AWalkKeepsTheMarksAndAPushOrItsUndoAsksAgain) {
  GameRun run(kCornerPuzzle);
  run.open_puzzle(1, 0);
  walk(run, "urrd");  // the push that loses the box
  run.frames(1);
  const nlohmann::json lost = tv::help_state(run.world())["lost_boxes"];
  ASSERT_EQ(lost, nlohmann::json::parse("[[367.0, 200.0]]"));
  for (char step : std::string("lur")) {
    walk(run, std::string(1, step));
    EXPECT_EQ(tv::help_state(run.world())["lost_boxes"], lost) << step;
  }
  // Undoing the walk walks back: the marks stay. Undoing the push asks again.
  for (int n = 0; n < 3; ++n) {
    run.tap(rt::Key::F1);
    EXPECT_EQ(tv::help_state(run.world())["lost_boxes"], lost) << n;
  }
  run.tap(rt::Key::F1);
  ASSERT_EQ(run.c().mUndo_N, 4);
  EXPECT_FALSE(tv::help_state(run.world())["dead_end"]);
  run.frames(1);
  EXPECT_EQ(run.world().first<tv::help>()->verdict(), solver::Verdict::Solvable);
}

}  // namespace
