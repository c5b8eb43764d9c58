// The kept attempt's file: what is written reads back, and anything else reads as none.
#include <gtest/gtest.h>

#include <fstream>

#include "attempt/attempt_file.h"
#include "attempt/check_sum.h"
#include "attempt/puzzle_identity.h"
#include "support/temp_dir.h"

namespace {

const tv::KeptAttempt kAttempt{"18756-0123456789abcdef", 150, 83, 3, "rRdlUL"};

TEST(AttemptFile, WhatIsWrittenReadsBack) {
  const auto lines = tv::attempt_lines(kAttempt);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "torvelo attempt 1");
  EXPECT_EQ(lines[5], "moves rRdlUL");
  EXPECT_EQ(tv::read_attempt(lines), kAttempt);
  // No move yet, the clock at its end, the board on the last entry, a walk in one go as
  // one entry.
  for (const tv::KeptAttempt& a : {tv::KeptAttempt{"x", 1, 0, 1, ""}, tv::KeptAttempt{"x", 170, 999, 7, "llllll"},
                                   tv::KeptAttempt{"x", 2, 5, 5, "rR(rrd)l"}, tv::KeptAttempt{"x", 2, 5, 2, "(u)"}}) {
    EXPECT_EQ(tv::read_attempt(tv::attempt_lines(a)), a) << a.moves;
  }
}

// Each damage alone; the check is made good again where the case is about the field, so
// that the field's own test is what refuses it.
TEST(AttemptFile, AnythingElseReadsAsNone) {
  struct Case {
    const char* name;
    std::size_t line;
    const char* text;  // nullptr: the line goes
    bool fix_check;
  };
  const Case cases[] = {
      {"(another puzzle, checked anew: this one reads)", 2, "puzzle 151", true},
      {"another version", 0, "torvelo attempt 2", true},
      {"a changed move, check as it was", 5, "moves rRdlUR", false},
      {"the check itself", 6, "check 0000000000000000", false},
      {"no check", 6, nullptr, false},
      {"a line gone", 3, nullptr, false},
      {"no puzzle file named", 1, "puzzles ", true},
      {"a puzzle of none", 2, "puzzle 171", true},
      {"puzzle zero", 2, "puzzle 0", true},
      {"a puzzle that is no number", 2, "puzzle 15x", true},
      {"a clock past its end", 3, "time 1000", true},
      {"a clock below zero", 3, "time -1", true},
      {"an entry past the history", 4, "at 8", true},
      {"entry zero", 4, "at 0", true},
      {"a letter that is no move", 5, "moves rRdxUL", true},
      {"a walk never closed", 5, "moves rR(dl", true},
      {"a walk of nothing", 5, "moves rR()dl", true},
      {"a walk that pushes", 5, "moves r(rR)d", true},
      {"a walk in a walk", 5, "moves r((rd))", true},
      {"a walk's end alone", 5, "moves rr)d", true},
      {"an entry past a history with a walk", 4, "at 6", true},
      {"a key out of its place", 4, "time 3", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto lines = tv::attempt_lines(kAttempt);
    // Six steps, three of them one walk: four entries after the first, so no entry 6.
    if (k.line == 4 && k.text == std::string("at 6")) lines[5] = "moves r(rdl)Ul";
    if (k.text) lines[k.line] = k.text;
    else lines.erase(lines.begin() + static_cast<long>(k.line));
    if (k.fix_check) {
      lines.pop_back();
      std::uint64_t sum = tv::kCheckSeed;
      for (const auto& l : lines) sum = tv::check_sum(l + "\n", sum);
      lines.push_back("check " + tv::check_text(sum));
    }
    EXPECT_EQ(tv::read_attempt(lines).has_value(), k.line == 2 && k.text == std::string("puzzle 151"));
  }
}

TEST(AttemptFile, APuzzleFileIsKnownByItsBytes) {
  test::TempDir dir;
  const auto path = dir.path() / "Torvelo.txt";
  std::ofstream(path, std::ios::binary) << "#####\n#@$.#\n#####\nLimit: 1\n";
  const std::string first = tv::puzzle_file_identity(path.string());
  EXPECT_EQ(first.substr(0, 3), "27-");
  EXPECT_EQ(tv::puzzle_file_identity(path.string()), first);
  std::ofstream(path, std::ios::binary) << "#####\n#@$.#\n#####\nLimit: 2\n";
  EXPECT_NE(tv::puzzle_file_identity(path.string()), first) << "one byte apart, the same length";
  EXPECT_EQ(tv::puzzle_file_identity((dir.path() / "none.txt").string()), "");
}

}  // namespace
