// The puzzle tool: the exact solver, the checks of verify, and the shipped set.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "maker/board.h"
#include "maker/generator.h"
#include "maker/rooms.h"
#include "app/puzzles/puzzle_reader.h"
#include "solver/solver.h"
#include "app/puzzles/verify.h"
#include "play/puzzle_file.h"
#include "support/puzzle_rows.h"

namespace puzzles {
namespace {

using test::board_of;
using test::rows_of;

// Checks the solver, the board helpers, the verifier and the generator, partly against hand-made
// boards and partly against each other. Solutions from solve() are replayed and must end solved,
// the generator's backward search gives a second measure of the solver's minimum, and a generated
// file is read back and verified. Boxes and targets are sets of cells, so a board counts as solved
// when the two sets are equal. The last tests put the shipped puzzle file through the same reader
// and verifier, so a stricter rule in verify can fail them without any change to the file.
bool solved(const Board& b) { return b.boxes == b.targets; }

struct SolveCase {
  const char* name;
  std::vector<std::string> rows;
  bool solvable;
  // Both counts are -1 when there is no solution, which keeps that apart from an already solved
  // board with 0 moves and 0 pushes. In the detour case the player takes 4 steps round to the
  // box's right side and then pushes left twice: 6 moves, 2 pushes.
  int moves;
  int pushes;
};

TEST(Solver, FindsTheFewestMovesOrReportsNoSolution) {
  const std::vector<SolveCase> cases = {
      {"one push in a corridor", {"#####", "#@$.#", "#####"}, true, 1, 1},
      {"already solved", {"####", "#@*#", "####"}, true, 0, 0},
      // The player has to walk round the box before pushing it twice.
      {"detour round the box", {"######", "#    #", "#.@$ #", "#    #", "######"}, true, 6, 2},
      {"box in a dead corner", {"######", "#$  .#", "#  @ #", "######"}, false, -1, -1},
      // Each cell alone could reach a target; two boxes in a row cannot be pushed.
      {"two boxes jammed in a corridor", {"########", "#..$$@ #", "########"}, false, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Board b = board_of(c.rows);
    const SolveResult r = solve(b);
    EXPECT_EQ(r.solved, c.solvable);
    EXPECT_EQ(r.moves, c.moves);
    EXPECT_EQ(r.pushes, c.pushes);
    // An unsolvable board must be searched to the end: solved false together with gave_up false is
    // the proof that no solution exists.
    EXPECT_FALSE(r.gave_up);
    if (!c.solvable) continue;
    Board end;
    ASSERT_TRUE(replay(b, r.solution, end)) << r.solution;
    EXPECT_TRUE(solved(end)) << r.solution;
    // The solution holds one character per move, pushes included, so its length is the move count.
    EXPECT_EQ(static_cast<int>(r.solution.size()), c.moves);
  }
}

TEST(Solver, StateBudgetGivesUpInsteadOfClaimingNoSolution) {
  const Board b = board_of({"########", "#@     #", "# $ $  #", "#  ..  #", "########"});
  // Five states are too few for this board. The same board without the limit is solved below, so
  // the failure comes from the budget alone.
  const SolveResult r = solve(b, 5);
  EXPECT_FALSE(r.solved);
  EXPECT_TRUE(r.gave_up);
  EXPECT_TRUE(solve(b).solved);
}

TEST(Solver, ReplayRejectsMovesTheGameWouldNotAllow) {
  // A capital letter is a push and a small one a plain step. The box starts two cells left of the
  // target, so RR solves it and a third R would drive it into the wall.
  const Board b = board_of({"######", "#@$ .#", "######"});
  Board end;
  EXPECT_TRUE(replay(b, "RR", end));
  EXPECT_TRUE(solved(end));
  EXPECT_FALSE(replay(b, "r", end));    // a step that would push
  EXPECT_FALSE(replay(b, "RRR", end));  // box against the wall
  EXPECT_FALSE(replay(b, "L", end));    // a push with no box
  EXPECT_FALSE(replay(b, "u", end));    // into a wall
  EXPECT_FALSE(replay(b, "x", end));
}

// The backward search of the generator prunes nothing; its distances are an
// independent measure of the true minimum, so the pruned forward search must
// agree with it on every depth it samples.
TEST(Solver, AgreesWithTheUnprunedBackwardSearch) {
  // The rooms hold targets but neither boxes nor a player; those come from the states of the
  // backward search.
  const std::vector<std::vector<std::string>> rooms = {
      {"#######", "#     #", "# # . #", "#  .  #", "#######"},
      {"########", "#  #   #", "#  . . #", "## #.# #", " #     #", " #######"},
      {"######", "#    #", "#.## #", "#.   #", "######"},
      // Targets in corners: a box may rest there while others still move.
      {"######", "#.   #", "# #  #", "#  ..#", "######"},
  };
  for (const auto& rows : rooms) {
    Board room = board_of(rows);
    const auto layers = backward_layers(room);
    // Without a minimum depth a search that stopped early would leave the loops below with almost
    // nothing to compare.
    ASSERT_GE(layers.size(), 6u);
    for (std::size_t depth = 0; depth < layers.size(); ++depth) {
      const auto& layer = layers[depth];
      // The stride takes at most 25 states from a layer: one with 20 states is tried in full, one
      // with 100 goes in steps of 5 and gives 20.
      for (std::size_t i = 0; i < layer.size(); i += 1 + layer.size() / 25) {
        Board b = room;
        b.boxes = boxes_of(layer[i]);
        b.player = player_of(layer[i]);
        // The room's rows have no boxes, so the count must be set along with the mask; a state has
        // one box for each target.
        b.box_count = b.target_count;
        const SolveResult r = solve(b);
        ASSERT_TRUE(r.solved);
        // The layer's index is its distance in moves from a solved position, so it must equal the
        // solver's minimum.
        EXPECT_EQ(r.moves, static_cast<int>(depth));
        Board end;
        ASSERT_TRUE(replay(b, r.solution, end));
        EXPECT_TRUE(solved(end));
      }
    }
  }
}

TEST(Board, OpenPuzzlesAreFound) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool open;
  };
  // In the first open case the gap lies above the box, where the player can stand only after
  // pushing it away. The puzzle still counts as open.
  const std::vector<Case> cases = {
      {"closed", {"#####", "#@$.#", "#####"}, false},
      {"gap in the top wall", {"## ##", "#@$.#", "#####"}, true},
      {"row ends in floor", {"#####", "#@$. ", "#####"}, true},
      {"leading blank beside the player", {"#####", " @$.#", "#####"}, true},
      {"outside cell in the file", {"#####", "#@$.%", "#####"}, true},
      {"bottom row shorter than the room", {"#####", "#@$.#", "# ##"}, true},
      // Floor that the player cannot walk to does not make the puzzle open.
      {"unreachable gap", {"#######", "#@$.# #", "#######"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_open(rows_of(c.rows)), c.open);
  }
}

TEST(Board, CanonicalFormIgnoresTurnsMirrorsAndShifts) {
  const Board base = board_of({"######", "#@$  #", "#  #.#", "######"});
  const Board mirrored = board_of({"######", "#  $@#", "#.#  #", "######"});
  const Board turned = board_of({"####", "# @#", "# $#", "## #", "#. #", "####"});
  const Board shifted = board_of({"  ######", "  #@$  #", "  #  #.#", "  ######"});
  const Board other = board_of({"######", "#@ $ #", "#  #.#", "######"});
  EXPECT_EQ(canonical_form(base), canonical_form(mirrored));
  EXPECT_EQ(canonical_form(base), canonical_form(turned));
  EXPECT_EQ(canonical_form(base), canonical_form(shifted));
  EXPECT_NE(canonical_form(base), canonical_form(other));
  // The two boards differ only in the box's column, 2 against 3, so with false the form must leave
  // the box positions out.
  EXPECT_EQ(canonical_form(base, false), canonical_form(other, false));
}

PuzzleReport verify_text(const std::string& text) {
  std::istringstream in(text);
  // Puzzle 1 is asked for and judged as number 1, so each text needs the title Level 1; the
  // missing case has Level 2 instead. The low number also matters for the sound case: its only
  // push goes toward the target, which is a fault after the warm-up puzzles.
  return verify_puzzle(play::read_puzzle_text(in, 1), 1);
}

bool mentions(const PuzzleReport& r, const std::string& word) {
  for (const auto& p : r.problems) {
    if (p.find(word) != std::string::npos) return true;
  }
  return false;
}

TEST(Verify, ReportsEachKindOfFault) {
  struct Case {
    const char* name;
    std::string text;
    const char* problem;  // nullptr: the puzzle is sound
  };
  const std::string tail = "Title: Level 1\r\nAuthor: Test\r\n";
  const std::vector<Case> cases = {
      {"sound", "#####\r\n#@$.#\r\n#####\r\n" + tail + "Limit: 1\r\n", nullptr},
      {"wrong limit", "#####\r\n#@$.#\r\n#####\r\n" + tail + "Limit: 2\r\n", "minimum is 1"},
      {"open", "## ##\r\n#@$.#\r\n#####\r\n" + tail + "Limit: 1\r\n", "open"},
      {"more boxes than targets", "######\r\n#@$$.#\r\n######\r\n" + tail + "Limit: 1\r\n", "targets"},
      {"no box", "#####\r\n#@ .#\r\n#####\r\n" + tail + "Limit: 0\r\n", "no boxes"},
      {"two players", "######\r\n#@$.@#\r\n######\r\n" + tail + "Limit: 1\r\n", "2 players"},
      {"no player", "#####\r\n# $.#\r\n#####\r\n" + tail + "Limit: 1\r\n", "0 players"},
      {"too wide", "#########\r\n#@$.    #\r\n#########\r\n" + tail + "Limit: 1\r\n", "exceeds"},
      // Seven rows reach the reader only when some stand between title and limit.
      {"too high", "###\r\n#@#\r\n# #\r\nTitle: Level 1\r\n#$#\r\n# #\r\n#.#\r\n###\r\nLimit: 3\r\n",
       "exceeds"},
      {"unsolvable", "######\r\n#$  .#\r\n#  @ #\r\n######\r\n" + tail + "Limit: 5\r\n",
       "unsolvable"},
      {"missing", "#####\r\n#@$.#\r\n#####\r\nTitle: Level 2\r\nLimit: 1\r\n", "not in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PuzzleReport r = verify_text(c.text);
    if (c.problem == nullptr) {
      EXPECT_TRUE(r.ok);
      EXPECT_TRUE(r.problems.empty());
      EXPECT_EQ(r.moves, 1);
    } else {
      // A faulty text may break several rules at once, so the expected problem only has to be
      // among those reported.
      EXPECT_FALSE(r.ok);
      EXPECT_TRUE(mentions(r, c.problem)) << (r.problems.empty() ? "" : r.problems[0]);
    }
  }
}

TEST(Verify, AllNamesFailingAndLookAlikePuzzles) {
  const std::string file =
      "######\r\n#@$ .#\r\n######\r\nTitle: Level 1\r\nAuthor: A\r\nLimit: 2\r\n\r\n"
      "######\r\n#. $@#\r\n######\r\nTitle: Level 2\r\nAuthor: A\r\nLimit: 2\r\n\r\n"
      "#######\r\n#.$@$.#\r\n#######\r\nTitle: Level 3\r\nAuthor: A\r\nLimit: 3\r\n\r\n"
      // Puzzle 1 with its target one cell further: a look-alike, and a wrong limit.
      "#######\r\n#@$  .#\r\n#######\r\nTitle: Level 4\r\nAuthor: A\r\nLimit: 9\r\n";
  std::istringstream in(file);
  // Five puzzles are requested from a file with four. The reader must still return a fifth entry,
  // marked as not found, or the gap would go unreported.
  const VerifyReport report = verify_all(read_all_puzzles(in, 5), false);
  ASSERT_EQ(report.puzzles.size(), 5u);
  EXPECT_TRUE(report.puzzles[0].ok);
  EXPECT_FALSE(report.puzzles[1].ok);  // puzzle 1 mirrored
  EXPECT_TRUE(mentions(report.puzzles[1], "puzzle 1"));
  EXPECT_TRUE(report.puzzles[2].ok);
  EXPECT_FALSE(report.puzzles[3].ok);
  EXPECT_TRUE(mentions(report.puzzles[3], "minimum is 3"));
  EXPECT_TRUE(mentions(report.puzzles[3], "boxes of puzzle 1"));
  EXPECT_FALSE(report.puzzles[4].ok);  // not in the file
  std::ostringstream out;
  EXPECT_NE(print_verify(report, out), 0);
  EXPECT_NE(out.str().find("failing puzzles: 2, 4, 5"), std::string::npos) << out.str();
}

TEST(Verify, PushingOnlyTowardTargetsIsAllowedInTheFirstTenOnly) {
  std::istringstream in("######\r\n#@$ .#\r\n######\r\nTitle: Level 1\r\nLimit: 2\r\n");
  const play::PuzzleText text = play::read_puzzle_text(in, 1);
  // The number passed in decides whether the rule applies, not the title in the text: the same
  // puzzle passes at kWarmUp and fails one later.
  EXPECT_TRUE(verify_puzzle(text, kWarmUp).ok);
  const PuzzleReport late = verify_puzzle(text, kWarmUp + 1);
  EXPECT_FALSE(late.ok);
  EXPECT_TRUE(mentions(late, "toward targets"));
}

TEST(Verify, RankCorrelation) {
  struct Case {
    std::vector<double> values;
    double expected;
  };
  // Each value's rank is correlated with its position in the list. For 1, 1, 2, 2 the ranks are
  // 1.5, 1.5, 3.5, 3.5 against 1 to 4: the products of the deviations sum to 4, the squares to 4
  // and 5, which gives 4 / sqrt(20). Equal values or a single one have no spread to divide by, and
  // the result is 0.
  const std::vector<Case> cases = {
      {{1, 5, 9, 20}, 1.0},
      {{4, 3, 2, 1}, -1.0},
      {{1, 1, 2, 2}, 4 / std::sqrt(20.0)},  // ties share their mean rank
      {{3, 3, 3}, 0.0},
      {{7}, 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(rank_correlation(c.values), c.expected, 1e-9);
}

// A made-up set that keeps every rule, then the same set with one flaw each.
TEST(Verify, SetRules) {
  std::vector<PuzzleReport> set(static_cast<std::size_t>(kPuzzleCount));
  for (int n = 1; n <= kPuzzleCount; ++n) {
    PuzzleReport& p = set[static_cast<std::size_t>(n - 1)];
    p.number = n;
    p.boxes = n <= 30 ? 2 : 2 + n / 40;
    p.states = static_cast<std::size_t>(100 + 10 * n);
    p.box_changes = n / 8;
    // Moves grow slowly and jump after 160: puzzle 160 has 100, puzzle 161 has 140. The last-ten
    // flaw cuts puzzle 166 from 143 to 99, below puzzle 160.
    p.moves = n == 1 ? 10 : 20 + n / 2 + (n > 160 ? 40 : 0);
    p.pushes = p.moves / 3;
    p.rectangle = n % 2 == 0;
  }
  auto broken = [](const std::vector<PuzzleReport>& p) {
    std::vector<std::string> names;
    for (const auto& r : set_rules_of(p))
      if (!r.ok()) names.push_back(r.name);
    return names;
  };
  // The unchanged set must break no rule; otherwise a flaw below could seem detected by a rule
  // that fails anyway.
  EXPECT_TRUE(broken(set).empty());
  struct Flaw {
    const char* rule;
    std::function<void(std::vector<PuzzleReport>&)> apply;
  };
  // Each flaw undoes one property of the set. The states flaw scatters the values between 500 and
  // 589 with no trend, for example 547, 584 and 531 for puzzles 11 to 13, and the box-changes flaw
  // makes them constant so they no longer rise.
  const std::vector<Flaw> flaws = {
      {"states, puzzles 11-100", [](auto& p) { for (int n = 11; n <= 100; ++n) p[static_cast<std::size_t>(n - 1)].states = 500 + (n * 37) % 90; }},
      {"box changes with the number", [](auto& p) { for (auto& r : p) r.box_changes = 3; }},
      {"push share", [](auto& p) { for (auto& r : p) r.pushes = r.moves / 5; }},
      {"two moving boxes", [](auto& p) { for (int n = 31; n <= 45; ++n) p[static_cast<std::size_t>(n - 1)].boxes = 2; }},
      {"1-10", [](auto& p) { p[4].fixed_boxes = bit(9); }},  // a box that never moves
      {"not a rectangle", [](auto& p) { for (auto& r : p) r.rectangle = r.number % 4 != 0; }},
      {"last ten", [](auto& p) { p[165].moves = 99; }},
      {"first puzzle", [](auto& p) { p[0].moves = 11; }},
  };
  for (const auto& f : flaws) {
    SCOPED_TRACE(f.rule);
    // Each flaw starts from a fresh copy, so flaws do not add up.
    auto copy = set;
    f.apply(copy);
    bool named = false;
    // The flaw's text is only part of a rule's name, and other rules may break as well; it is
    // enough that the intended one is among them.
    for (const auto& name : broken(copy)) named = named || name.find(f.rule) != std::string::npos;
    EXPECT_TRUE(named);
  }
}

TEST(Generator, SameSeedSameSetOnAnyThreadCountAndTheWrittenFileVerifies) {
  GenerateOptions options;
  options.seed = 7;
  options.rooms = 200;
  options.climb_steps = 8;
  options.count = 20;
  options.threads = 1;
  std::ostringstream log;
  const auto a = generate(options, log);
  options.threads = 3;
  const auto b = generate(options, log);
  // The size is checked first because two empty results would also give equal files.
  ASSERT_EQ(a.size(), 20u) << log.str();
  std::ostringstream file_a, file_b;
  write_puzzle_file(a, file_a);
  write_puzzle_file(b, file_b);
  EXPECT_EQ(file_a.str(), file_b.str());

  const std::string text = file_a.str();
  std::istringstream in(text);
  const VerifyReport report = verify_all(read_all_puzzles(in, static_cast<int>(a.size())), false);
  std::ostringstream out;
  EXPECT_EQ(print_verify(report, out), 0) << out.str();
  // The plan covers the full set, while this run makes 20 puzzles, so only its first 20 entries
  // are compared.
  const std::vector<int> plan = box_plan();
  ASSERT_EQ(plan.size(), static_cast<std::size_t>(kPuzzleCount));
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].board.box_count, plan[i]) << i + 1;
    // The first three puzzles may be one push from solved; from the fourth on none may be.
    if (i >= 3) {
      EXPECT_FALSE(one_push_from_solved(a[i].board)) << i + 1;
    }
  }
}

TEST(Generator, OnePushDetection) {
  // One push here means one straight run of a box: this box has to go three cells and still
  // counts. In the next board the other box already rests on its target.
  EXPECT_TRUE(one_push_from_solved(board_of({"#######", "#@$  .#", "#######"})));
  EXPECT_TRUE(one_push_from_solved(board_of({"######", "#@*$.#", "######"})));
  // The player cannot get behind the box: the wall is in the way.
  EXPECT_FALSE(one_push_from_solved(board_of({"#####", "#$ .#", "# @ #", "#####"})));
  // A box stands between this box and the target.
  EXPECT_FALSE(one_push_from_solved(board_of({"########", "#@$ $..#", "########"})));
  EXPECT_FALSE(one_push_from_solved(board_of({"######", "#@$  #", "#   .#", "######"})));
}

// The shipped set, read line by line as the game reads it.
class ShippedSet : public ::testing::Test {
 protected:
  static std::string path() { return std::string(TORVELO_SOURCE_DIR) + "/assets/Torvelo.txt"; }
};

TEST_F(ShippedSet, EveryLineEndsInCrLfAndEveryPuzzleIsProven) {
  // Binary mode keeps the carriage returns; on a platform that translates line ends in text mode
  // they would vanish before the check.
  std::ifstream in(path(), std::ios::binary);
  ASSERT_TRUE(in) << path();
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This must come before the substr below, whose start would wrap round for an empty file and
  // throw.
  ASSERT_FALSE(all.empty());
  ASSERT_EQ(all.substr(all.size() - 2), "\r\n");
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == '\n') {
      ASSERT_TRUE(i > 0 && all[i - 1] == '\r') << "byte " << i;
    }
  }
  // The first stream has been read to its end, so the verifier gets a new one.
  std::ifstream file(path(), std::ios::binary);
  const VerifyReport report = verify_all(read_all_puzzles(file, kPuzzleCount), true);
  std::ostringstream out;
  EXPECT_EQ(print_verify(report, out), 0) << out.str();
}

TEST_F(ShippedSet, TheTutorialPuzzleStaysAsDesigned) {
  const play::PuzzleText t = play::read_puzzle_file(path(), 1);
  ASSERT_TRUE(t.found);
  const std::vector<std::string> rows = {"XXXXXXXX", "X      X", "X$.  $ X", "X.  @  X", "X      X", "XXXXXXXX"};
  // The rows are compared as text, so even redrawing the walls with another wall character fails
  // here.
  EXPECT_EQ(t.rows, rows);
  EXPECT_EQ(t.limit, 10);
  const Board b = board_from_rows(t.rows);
  for (int d = 0; d < 4; ++d) {
    const int c = neighbour(b.player, d);
    // Whichever way the first step goes, it is a plain walk: each of the four neighbours is floor
    // with neither a box nor a target.
    EXPECT_TRUE(b.walkable(c) && !((b.boxes | b.targets) & bit(c))) << "direction " << d;
  }
}

}  // namespace
}  // namespace puzzles
