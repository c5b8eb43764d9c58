// Puzzle codes: what they hold comes back as it went in, in any case and with or
// without the dash; a typo, a wrong length, a foreign symbol or an unknown version is
// told apart and never read as another puzzle.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "maker/code.h"

namespace maker {
namespace {

// The codes of version 1 as they were first handed out: a change that alters any of
// these changes what codes already shared mean.
TEST(PuzzleCode, VersionOneTextsStayAsFirstWritten) {
  struct Case {
    Difficulty difficulty;
    std::uint32_t seed;
    const char* text;
  };
  const std::vector<Case> cases = {
      {Difficulty::Easy, 0, "AP6F-33Q7"},
      {Difficulty::Easy, kSeedsV1 - 1, "A9S4-3XVF"},
      {Difficulty::Medium, 7, "AK8Y-GX3Q"},
      {Difficulty::Hard, 5, "A4CR-8JTB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PuzzleCode code{1, c.difficulty, c.seed};
    EXPECT_EQ(code_text(code), c.text);
    const CodeReading r = read_code(c.text);
    ASSERT_EQ(r.error, CodeError::None) << r.message;
    EXPECT_EQ(r.code, code);
  }
}

TEST(PuzzleCode, EveryDifficultyAndSeedComesBackAndNoTwoShareAText) {
  std::set<std::string> texts;
  std::vector<std::uint32_t> seeds = {0, 1, 2, kSeedsV1 / 2, kSeedsV1 - 2, kSeedsV1 - 1};
  for (std::uint32_t s = 1000; s < 1400; ++s) seeds.push_back(s);
  for (int d = 0; d < kDifficulties; ++d) {
    for (std::uint32_t seed : seeds) {
      const PuzzleCode code{1, static_cast<Difficulty>(d), seed};
      const std::string text = code_text(code);
      ASSERT_EQ(text.size(), 9u);
      EXPECT_EQ(text[0], 'A');
      EXPECT_EQ(text[4], '-');
      EXPECT_TRUE(texts.insert(text).second) << text;
      const CodeReading r = read_code(text);
      ASSERT_EQ(r.error, CodeError::None) << text << ": " << r.message;
      EXPECT_EQ(r.code, code) << text;
    }
  }
}

TEST(PuzzleCode, CaseDashAndSurroundingBlanksAreIgnored) {
  const PuzzleCode hard5{1, Difficulty::Hard, 5};
  for (const char* text : {"A4CR-8JTB", "a4cr-8jtb", "A4CR8JTB", "A-4CR8JTB", "A4CR8JT-B", " \tA4cR-8jTb\r\n"}) {
    const CodeReading r = read_code(text);
    EXPECT_EQ(r.error, CodeError::None) << text << ": " << r.message;
    EXPECT_EQ(r.code, hard5) << text;
  }
}

TEST(PuzzleCode, CodesThatAreNotOneSayWhy) {
  struct Case {
    const char* text;
    CodeError error;
    const char* says;  // part of the message
  };
  const std::vector<Case> cases = {
      {"", CodeError::Length, "no puzzle code"},
      {"   ", CodeError::Length, "no puzzle code"},
      {"A4CR-8JT", CodeError::Length, "8 letters and digits, this one 7"},
      {"A4CR-8JTBB", CodeError::Length, "this one 9"},
      {"A4CR8JTBA4CR", CodeError::Length, "at most 10"},
      {"A4CR-8JT0", CodeError::Character, "'0' is not used"},
      {"A4CR-8JTO", CodeError::Character, "'O' is not used"},
      {"A4CR-8JT1", CodeError::Character, "'1' is not used"},
      {"A4CR-8JTI", CodeError::Character, "'I' is not used"},
      {"a4cr-8jtl", CodeError::Character, "'l' is not used"},
      {"A4CR 8JTB", CodeError::Character, "only letters and digits"},
      {"A4CR-8J\xC3\xA9", CodeError::Character, "only letters and digits"},
      {"A4C-R8-JTB", CodeError::Character, "at most one dash"},
      {"B4CR-8JTB", CodeError::Version, "begins with A, not B"},
      {"24CR-8JTB", CodeError::Version, "not 2"},
      {"A4CR-8JTC", CodeError::Check, "does not check out"},
      {"A4CR-J8TB", CodeError::Check, "does not check out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CodeReading r = read_code(c.text);
    EXPECT_EQ(r.error, c.error);
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
}

// The check symbol catches every single wrong symbol after the version and every swap of
// two different neighbours, at every place of a code.
TEST(PuzzleCode, EveryTypoAndEverySwapIsCaught) {
  for (std::uint32_t seed : {0u, 77u, 4242u, kSeedsV1 - 1}) {
    std::string plain = code_text({1, Difficulty::Medium, seed});
    plain.erase(4, 1);
    for (std::size_t at = 1; at < plain.size(); ++at) {
      for (char c : kCodeSymbols) {
        if (c == plain[at]) continue;
        std::string typo = plain;
        typo[at] = c;
        EXPECT_EQ(read_code(typo).error, CodeError::Check) << typo;
      }
      if (at + 1 < plain.size() && plain[at] != plain[at + 1]) {
        std::string swapped = plain;
        std::swap(swapped[at], swapped[at + 1]);
        EXPECT_EQ(read_code(swapped).error, CodeError::Check) << swapped;
      }
    }
  }
}

TEST(PuzzleCode, OnlyCodesOfAKnownVersionInRangeAreWritten) {
  EXPECT_TRUE(valid({1, Difficulty::Hard, kSeedsV1 - 1}));
  EXPECT_FALSE(valid({1, Difficulty::Hard, kSeedsV1}));
  EXPECT_FALSE(valid({2, Difficulty::Easy, 0}));
  EXPECT_FALSE(valid({0, Difficulty::Easy, 0}));
  EXPECT_EQ(code_text({2, Difficulty::Easy, 0}), "");
  Difficulty d = Difficulty::Easy;
  EXPECT_TRUE(parse_difficulty("hard", d));
  EXPECT_EQ(d, Difficulty::Hard);
  EXPECT_FALSE(parse_difficulty("Hard", d));
  EXPECT_FALSE(parse_difficulty("", d));
}

}  // namespace
}  // namespace maker
