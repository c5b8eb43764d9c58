// How many frames the help's search takes to answer, counted in its slices of positions:
// from the start of every shipped puzzle and from every position on a fewest-moves
// solution, searched afresh as if the player had come there by another way.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "maker/board.h"
#include "app/puzzles/puzzle_reader.h"
#include "help/help_search.h"
#include "solver/analysis.h"

namespace {

constexpr int kShipped = 170;
constexpr int kBlocks = 10;
constexpr int kMostFrames = 30;

class AnswerFrames : public ::testing::TestWithParam<int> {};

TEST_P(AnswerFrames, EveryPositionOnAShortestSolutionIsAnsweredWithinThirtyFrames) {
  std::ifstream in(TORVELO_SOURCE_DIR "/assets/Torvelo.txt", std::ios::binary);
  const auto texts = puzzles::read_all_puzzles(in, kShipped);
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(kShipped));
  solver::Analysis a;
  int worst = 0, worst_puzzle = 0, worst_move = 0;
  for (int n = GetParam(); n <= kShipped; n += kBlocks) {
    solver::Board b = solver::board_from_rows(texts[static_cast<std::size_t>(n - 1)].rows);
    const solver::SolveResult way = solver::solve(b);
    ASSERT_TRUE(way.solved) << n;
    for (std::size_t move = 0; move <= way.solution.size(); ++move) {
      a.start(b);
      int frames = 0;
      while (!a.done()) {
        a.run(tv::kHelpStatesPerFrame);
        ++frames;
      }
      ASSERT_EQ(a.verdict(), solver::Verdict::Solvable) << n << " at move " << move;
      // The way on is as short as the rest of the known one.
      EXPECT_EQ(a.solution().size(), way.solution.size() - move) << n << " at move " << move;
      if (frames > worst) {
        worst = frames;
        worst_puzzle = n;
        worst_move = static_cast<int>(move);
      }
      if (move == way.solution.size()) break;
      solver::Board next;
      ASSERT_TRUE(solver::replay(b, way.solution.substr(move, 1), next));
      b = next;
    }
  }
  EXPECT_LE(worst, kMostFrames);
  std::cout << "most frames to answer: " << worst << " (puzzle " << worst_puzzle << ", move " << worst_move
            << ")\n";
}

INSTANTIATE_TEST_SUITE_P(EveryTenthPuzzleFrom, AnswerFrames, ::testing::Range(1, kBlocks + 1));

}  // namespace
