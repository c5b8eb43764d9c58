// The tool's commands for made puzzles: what each prints, on which stream, and its exit code.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/puzzles/cli.h"
#include "maker/code.h"

namespace puzzles {
namespace {

// Runs the puzzle tool inside the test process through run_cli and checks exit code, standard
// output and standard error apart from one another. Each test goes through run(), which gives
// every call fresh string streams, so no text carries over between calls. Commands that fail must
// leave the output empty. Most expected codes and boards are fixed strings, so a change in how
// seeds or dates map to puzzles fails here.
struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = run_cli(args, "", out, err);
  return {code, out.str(), err.str()};
}

TEST(PuzzleToolCli, MakePrintsEachPuzzleInTheFilesNotation) {
  // The first code is given in lower case without its dash and still comes back as A4CR-8JTB in
  // the title. These are the codes that new prints for hard with seed 5 and easy with seed 0.
  const ToolRun r = run({"make", "a4cr8jtb", "AP6F-33Q7"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "########\n# $ .  #\n#@ $$ .#\n# .$.  #\n###  # #\n  ######\n"
            "Title: A4CR-8JTB (hard)\nAuthor: Torvelo Maker\nLimit: 51\n"
            "\n"
            "######\n#    ###\n# $$  .#\n# #  .##\n# @  ##\n######\n"
            "Title: AP6F-33Q7 (easy)\nAuthor: Torvelo Maker\nLimit: 33\n");
}

TEST(PuzzleToolCli, DailyAndNewPrintACode) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const std::vector<Case> cases = {
      {{"daily", "2027-01-04"}, "AEAA-KF2N\n"},
      {{"daily", "2027-01-09"}, "AWCB-5WH5\n"},
      {{"new", "hard", "--seed", "5"}, "A4CR-8JTB\n"},
      {{"new", "easy", "--seed", "0"}, "AP6F-33Q7\n"},
      {{"new", "easy", "--seed", "295834559"}, "A9S4-3XVF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST(PuzzleToolCli, NewWithoutASeedGivesAFreshCodeOfThatDifficulty) {
  const ToolRun a = run({"new", "medium"});
  const ToolRun b = run({"new", "medium"});
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  // a.out still ends in the newline the command prints, so read_code has to accept a code followed
  // by one.
  const maker::CodeReading r = maker::read_code(a.out);
  ASSERT_EQ(r.error, maker::CodeError::None) << a.out;
  EXPECT_EQ(r.code.difficulty, maker::Difficulty::Medium);
  EXPECT_NE(a.out, b.out);  // one chance in 295 million that two fresh seeds meet
}

TEST(PuzzleToolCli, WhatIsNotACodeDateDifficultyOrSeedIsToldOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Exit code 1 means a value was refused, 2 that the command line has the wrong shape, such as a
  // missing value or the unknown option --sed. 2027 is no leap year, so its February 29 is
  // refused.
  const std::vector<Case> cases = {
      {{"make", "A4CR-8JT"}, 1, "not a puzzle code: A4CR-8JT: a puzzle code beginning with A has 8"},
      {{"make", "A4CR-8JTO"}, 1, "'O' is not used"},
      {{"make", "B4CR-8JTB"}, 1, "begins with A"},
      {{"make", "A4CR-8JTC"}, 1, "does not check out"},
      {{"make", "A4CR-8JTB", "A4CR-8JTC"}, 1, "A4CR-8JTC"},  // no puzzle printed before it
      {{"daily", "2027-02-29"}, 1, "not a date: 2027-02-29"},
      {{"daily", "today"}, 1, "not a date"},
      {{"new", "brutal"}, 1, "not a difficulty: brutal"},
      {{"new", "hard", "--seed", "-1"}, 1, "not a seed: -1"},
      {{"new", "hard", "--seed", "295834560"}, 1, "from 0 to 295834559"},
      {{"make"}, 2, "usage"},
      {{"daily"}, 2, "usage"},
      {{"new", "hard", "--seed"}, 2, "usage"},
      {{"new", "hard", "--sed", "5"}, 2, "usage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace puzzles
