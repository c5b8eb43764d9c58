// The attempt on the open puzzle, kept beyond the program's end: two starts of the game on
// one storage folder, the first ending with a puzzle open (its process gone, or its window
// closed), the second opening the puzzle again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "attempt/attempt_file.h"
#include "attempt/attempt_keeper.h"
#include "attempt/resumed_notice.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "support/game_run.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial.h"

namespace {

using test::GameRun;
namespace fs = std::filesystem;

// What a player sees of the attempt, and all the undo history behind it.
struct Attempt {
  int entry = 0, moves = 0, time = 0;
  std::vector<std::string> history;
  std::vector<std::pair<double, double>> pieces;  // the figure, then the boxes

  bool operator==(const Attempt&) const = default;
};

Attempt attempt_of(GameRun& run) {
  Attempt a;
  const auto& c = run.c();
  a.entry = c.mUndo_N;
  a.moves = c.mCurrentMoves;
  a.time = c.mTime;
  for (std::size_t k = 1; k < c.mUndo_item.size(); ++k) a.history.push_back(c.mUndo_item[k]);
  if (const auto* p = run.world().first<tv::player>()) a.pieces.emplace_back(p->x, p->y);
  for (const auto* b : run.world().each<tv::box>()) a.pieces.emplace_back(b->x, b->y);
  return a;
}

std::ostream& operator<<(std::ostream& out, const Attempt& a) {
  out << "entry " << a.entry << ", " << a.moves << " moves, " << a.time << " s, history";
  for (const auto& h : a.history) out << ' ' << h;
  return out;
}

const tv::attempt_keeper& keeper(GameRun& run) { return *run.world().first<tv::attempt_keeper>(); }

void keys(GameRun& run, const std::string& moves) {
  for (char m : moves) {
    switch (m) {
      case 'l': run.tap(rt::Key::Left); break;
      case 'r': run.tap(rt::Key::Right); break;
      case 'u': run.tap(rt::Key::Up); break;
      case 'd': run.tap(rt::Key::Down); break;
      case '<': run.tap(rt::Key::F1); break;  // undo
      case '>': run.tap(rt::Key::F9); break;  // redo
      case '.': run.frames(61); break;        // a second on the clock
      default: FAIL() << m;
    }
  }
}

std::optional<std::string> file(const fs::path& folder, const char* name) {
  std::ifstream in(folder / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Puzzle 2 of the fixture, played with pauses, a push, and two moves taken back: the
// history runs on past the board's entry.
constexpr const char* kPlay = "r.r.d.lur..<<";

// Room to walk, and a box two pushes from its target: on puzzle 1, with the tutorial.
const char* const kRoomy = test::kOneBoxPuzzle;

class AttemptKeeping : public ::testing::Test {
 protected:
  test::TempDir storage;
  std::unique_ptr<GameRun> run;

  GameRun& start(const std::string& puzzles = test::kFixturePuzzles) {
    run = std::make_unique<GameRun>(puzzles, storage.path());
    return *run;
  }
  // The run ends with no word to the game: no frame and no suspend after the last one.
  // (What it had handed its file writer is written as the writer goes; a real kill of the
  // desktop game, writing on a thread, is tried under a real window system.)
  void kill() { run.reset(); }
  // The kept attempt's file as the game has it now: a run without a window writes what it
  // keeps at a flush, made here first.
  std::optional<std::string> kept() {
    if (run) run->world().writer().flush();
    return file(storage.path(), tv::kAttemptFile);
  }
};

TEST_F(AttemptKeeping, AnAttemptLeftOpenComesBackWhole) {
  start().open_puzzle(2, 0);
  keys(*run, kPlay);
  ASSERT_GT(run->c().mTime, 3);
  run->frames(1);
  const Attempt played = attempt_of(*run);
  ASSERT_EQ(played.entry, 5);
  ASSERT_EQ(played.history.size(), 7u);
  EXPECT_TRUE(keeper(*run).kept());
  kill();
  ASSERT_TRUE(kept());

  start().open_puzzle(2, 0);
  EXPECT_EQ(attempt_of(*run), played);
  EXPECT_TRUE(keeper(*run).kept());
  EXPECT_TRUE(keeper(*run).resuming());
  // The clock runs on from where it stood, and the moves an undo took back are there to redo.
  run->frames(61);
  EXPECT_EQ(run->c().mTime, played.time + 1);
  keys(*run, ">>>");
  EXPECT_EQ(run->c().mUndo_N, 7);
  EXPECT_EQ(run->c().mCurrentMoves, 6);
  // Its word in the side panel is gone after three seconds.
  run->frames(tv::kResumedFrames);
  EXPECT_FALSE(keeper(*run).resuming());
}

// A path tapped on the board is walked in one go, one entry of the history: so it is kept,
// and so it comes back.
TEST_F(AttemptKeeping, ATappedPathComesBackAsTheOneEntryItWas) {
  start().open_puzzle(2, 5);
  run->click(tv::kBoardX + 6 * tv::kCell + 10, tv::kBoardY + 3 * tv::kCell + 10);  // six steps away
  ASSERT_EQ(run->c().mUndo_N, 2);
  ASSERT_EQ(run->c().mCurrentMoves, 6);
  keys(*run, "u");
  run->frames(1);
  const Attempt played = attempt_of(*run);
  EXPECT_NE(kept()->find("\nmoves ("), std::string::npos) << *kept();
  kill();
  start().open_puzzle(2, 5);
  EXPECT_EQ(attempt_of(*run), played);
  run->tap(rt::Key::F1);
  run->tap(rt::Key::F1);
  EXPECT_EQ(run->c().mCurrentMoves, 0);
}

// A window closed, or a page hidden, keeps the clock as it stands then, not only as it
// stood at the last move.
TEST_F(AttemptKeeping, ClosingKeepsTheClockAsItStands) {
  start().open_puzzle(2, 0);
  keys(*run, "rd....");
  const int time = run->c().mTime;
  ASSERT_GE(time, 4);
  run->world().suspend();
  kill();
  start().open_puzzle(2, 0);
  EXPECT_EQ(run->c().mTime, time);
  EXPECT_EQ(run->c().mCurrentMoves, 2);
}

// Leaving for the index, a restart and a solve end the attempt as they always did: the
// file goes, and the next start opens the puzzle fresh. A window closed after them keeps
// nothing either.
TEST_F(AttemptKeeping, TheGamesOwnWaysOutEndTheAttempt) {
  struct Case {
    const char* name;
    const char* puzzles;
    int puzzle;
    const char* moves;
    rt::Key end;
  };
  const Case cases[] = {
      {"to the index", test::kFixturePuzzles, 2, "rrd", rt::Key::F3},
      {"a restart", test::kFixturePuzzles, 2, "rrd<", rt::Key::F2},
      {"a solve", kRoomy, 1, "rr", rt::Key::Right},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    start(k.puzzles).open_puzzle(k.puzzle, 0);
    keys(*run, k.moves);
    run->frames(1);
    ASSERT_TRUE(kept());
    run->tap(k.end);
    run->frames(2);
    EXPECT_FALSE(kept());
    run->world().suspend();
    EXPECT_FALSE(kept());
    kill();
    start(k.puzzles).open_puzzle(k.puzzle, 0);
    EXPECT_EQ(run->c().mUndo_N, 1);
    EXPECT_EQ(run->c().mUndo_item.size(), 2u);
    EXPECT_FALSE(keeper(*run).resuming());
  }
}

// One attempt is kept, the one that was open. Opening another puzzle and leaving it
// unplayed keeps it; a move on another puzzle replaces it.
TEST_F(AttemptKeeping, OnlyTheOpenAttemptIsKept) {
  start().open_puzzle(2, 0);
  keys(*run, "rr");
  run->frames(1);
  const Attempt played = attempt_of(*run);
  kill();

  start().open_puzzle(3, 0);
  run->tap(rt::Key::F3);
  run->frames(2);
  ASSERT_EQ(run->world().screen(), "index");
  ASSERT_TRUE(kept()) << "nothing was played on puzzle 3";
  run->c().mCurrentPuzzle = 2;
  run->world().goto_screen("puzzle");
  run->frames(1);
  EXPECT_EQ(attempt_of(*run).history, played.history);
  kill();

  start().open_puzzle(3, 0);
  keys(*run, "d");
  run->frames(1);
  kill();
  start().open_puzzle(2, 0);
  EXPECT_EQ(run->c().mUndo_N, 1);
  EXPECT_NE(kept()->find("puzzle 3\n"), std::string::npos);
}

// A kept attempt that is damaged, cut short, of another puzzle file or of another puzzle,
// or whose moves do not replay: the puzzle opens fresh, the records and settings are as
// they were, and the file stays until a move replaces it.
TEST_F(AttemptKeeping, AKeptAttemptThatDoesNotFitIsIgnored) {
  start().open_puzzle(2, 0);
  keys(*run, "rr");
  run->frames(1);
  kill();
  const std::string good = *kept();
  const auto line = [&good](const std::string& key) {
    const auto at = good.find("\n" + key + " ") + 1;
    return good.substr(at, good.find('\n', at) - at);
  };
  const auto with_line = [&good, &line](const std::string& key, const std::string& text) {
    std::string edited = good;
    edited.replace(edited.find(line(key)), line(key).size(), text);
    return edited;
  };
  // Moves the board does not allow, kept as the game would have written them: into the
  // wall at the figure's left, a walk through the box two cells to its right.
  const auto checked = [&line](const std::string& moves) {
    std::string text;
    for (const auto& l : tv::attempt_lines({line("puzzles").substr(8), 2, 5, 2, moves})) text += l + "\n";
    return text;
  };
  static const char kNoText[] = "\0\xff\xfe torvelo attempt 1\n";
  std::string other_puzzles = test::kFixturePuzzles;
  other_puzzles += "\r\n";  // the same boards, another file

  struct Case {
    const char* name;
    std::string text;
    std::string puzzles = test::kFixturePuzzles;
  };
  const Case cases[] = {
      {"a move changed", with_line("moves", "moves rr")},
      {"cut short", good.substr(0, good.size() / 2)},
      {"its last line cut", good.substr(0, good.size() - 5)},
      {"empty", ""},
      {"bytes that are no text", std::string(kNoText, sizeof kNoText - 1)},
      {"of another puzzle file", good, other_puzzles},
      {"a step into a wall", checked("l")},
      {"a walk through a box", checked("(rrr)")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::ofstream(storage.path() / tv::kAttemptFile, std::ios::binary | std::ios::trunc) << k.text;
    const auto records = file(storage.path(), "torvelo.sav"), settings = file(storage.path(), "torvelo.ini");
    start(k.puzzles).open_puzzle(2, 0);
    run->frames(2);
    EXPECT_EQ(run->c().mUndo_N, 1);
    EXPECT_EQ(run->c().mCurrentMoves, 0);
    EXPECT_EQ(run->c().mTime, 0);
    EXPECT_EQ(run->c().mUndo_item.size(), 2u);
    EXPECT_EQ(run->c().mSolved, 0);
    EXPECT_FALSE(keeper(*run).resuming());
    EXPECT_EQ(file(storage.path(), "torvelo.sav"), records);
    EXPECT_EQ(file(storage.path(), "torvelo.ini"), settings);
    EXPECT_EQ(kept(), k.text) << "left as it was";
    keys(*run, "d");
    run->frames(1);
    EXPECT_NE(kept(), k.text) << "a move replaces it";
    kill();
  }
}

// A game that never ends mid-puzzle leaves the folder as the game always has.
TEST_F(AttemptKeeping, PlayThatEndsThroughTheScreensLeavesTheFilesAsEver) {
  start().open_puzzle(2, 0);
  keys(*run, "rrd<<r.");
  ASSERT_TRUE(kept());
  run->tap(rt::Key::F3);
  run->frames(40);
  run->tap(rt::Key::Backspace);  // the index's way back: the game starts again
  run->frames(40);
  ASSERT_EQ(run->world().restarts(), 1);
  kill();
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(storage.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"torvelo.ini", "torvelo.sav"}));
}

// Replayed, the moves reach no one: the tutorial on puzzle 1 starts from its first hint,
// and the restored attempt counts no step of its own.
TEST_F(AttemptKeeping, TheReplayTellsTheTutorialNothing) {
  start(kRoomy).open_puzzle(1, 0);
  keys(*run, "ud");
  run->frames(1);
  kill();
  start(kRoomy).open_puzzle(1, 0);
  ASSERT_EQ(run->c().mCurrentMoves, 2);
  const auto* t = run->world().first<tv::tutorial>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->mHint, 1);
  EXPECT_EQ(t->mHasPlayerMoved, 0);
}

}  // namespace
