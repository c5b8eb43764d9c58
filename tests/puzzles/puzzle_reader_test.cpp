// Reading the whole file at once gives each puzzle exactly as the game reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/puzzles/puzzle_reader.h"
#include "app/puzzles/verify.h"

namespace puzzles {
namespace {

void expect_same_as_the_game(const std::string& file, int count) {
  std::istringstream all(file);
  const auto texts = read_all_puzzles(all, count);
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("puzzle " + std::to_string(n));
    std::istringstream in(file);
    const play::PuzzleText game = play::read_puzzle_text(in, n);
    const play::PuzzleText& ours = texts[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(ours.found, game.found);
    EXPECT_EQ(ours.rows, game.rows);
    EXPECT_EQ(ours.limit, game.limit);
    EXPECT_EQ(ours.problem, game.problem);
  }
}

TEST(PuzzleReader, OnePassReadsWhatTheGameReads) {
  const std::string file =
      "#####\r\n#@$.#\r\n#####\r\nTitle: Level 1\r\nAuthor: A\r\nLimit: 1\r\n\r\n"
      // Rows between title and limit, and a title written twice: the first counts.
      "  ####\r\nTitle: Level 2\r\n  #@$.#\r\n  ####\r\nLimit 7\r\n\r\n"
      "####\r\n#@*#\r\n####\r\nTitle: Level 2\r\nLimit: 0\r\n\r\n"
      // A leading zero matches no request; 10 is not 1.
      "###\r\nTitle: Level 03\r\nLimit: 3\r\n\r\n"
      "######\r\n#@$ .#\r\n######\r\nTitle: Level 10\r\nAuthor: B\r\nLimit: 2\r\n\r\n"
      // Two titles waiting for one limit line share it.
      "#####\r\nTitle: Level 4\r\nTitle: Level 5\r\n#@$.#\r\n#####\r\nLimit: 1\r\n\r\n"
      "#####\r\nTitle: Level 6\r\nLimit: many\r\n\r\n"
      "#####\r\n#@$.#\r\nTitle: Level 7\r\n";
  expect_same_as_the_game(file, 11);
}

TEST(PuzzleReader, TheShippedFile) {
  std::ifstream in(std::string(TORVELO_SOURCE_DIR) + "/assets/Torvelo.txt", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  expect_same_as_the_game(file, kPuzzleCount);
}

}  // namespace
}  // namespace puzzles
