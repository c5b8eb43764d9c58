// The maker's searches in slices end where they end run whole: the same layers, the same
// measures, the same climbed room, and the random numbers left in the same state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/measures.h"
#include "maker/rooms.h"
#include "support/puzzle_rows.h"

namespace maker {
namespace {

using test::board_of;

// Rooms with their targets; their puzzles start at a farthest position.
const std::vector<std::vector<std::string>> kPuzzles = {
    {"########", "#  #   #", "#  . . #", "## #.# #", " #     #", " #######"},
    {"######", "#.   #", "# #  #", "#  ..#", "######"},
    {"#####", "#  .#", "#####"},
};

// Takes the first position of the last backward layer, so the order inside a layer matters as well
// as its contents. Both back() and front() need a non-empty container.
Board farthest_start(const Board& room) {
  const auto layers = backward_layers(room);
  return with_state(room, layers.back().front());
}

TEST(SlicedSearches, BackwardLayersAreTheSameInSlicesOfAnySize) {
  for (const auto& rows : kPuzzles) {
    const Board room = board_of(rows);
    const auto whole = backward_layers(room);
    ASSERT_GE(whole.size(), 2u);
    for (std::size_t budget : {1u, 7u, 1000u}) {
      BackwardSearch search;
      search.start(room);
      int slices = 0;
      while (!search.done()) {
        // The return value is the work done in this slice, and it may fall short of the budget but
        // not pass it.
        EXPECT_LE(search.run(budget), budget);
        ++slices;
      }
      // Stops the test here on a mismatch, since the loop below asks for layer k up to
      // whole.size() - 1.
      ASSERT_EQ(search.layer_count(), whole.size());
      for (std::size_t k = 0; k < whole.size(); ++k) {
        const auto layer = search.layer(k);
        // Compares element by element, so the same positions in another order would fail.
        EXPECT_EQ(std::vector<State>(layer.begin(), layer.end()), whole[k]) << "layer " << k;
      }
      EXPECT_EQ(search.farthest(), static_cast<int>(whole.size()) - 1);
      if (budget == 1) {
        // Equality also rules out an empty closing slice: done() must turn true in the slice that
        // takes the last position.
        EXPECT_EQ(static_cast<std::size_t>(slices), search.size());  // one position a slice
      }
    }
  }
}

TEST(SlicedSearches, ARoomPastItsBudgetIsTooBig) {
  const Board room = board_of(kPuzzles[0]);
  const auto all = backward_layers(room);
  std::size_t total = 0;
  for (const auto& layer : all) total += layer.size();
  BackwardSearch search;
  // The cap is one position short of what the room holds, the tightest one that must fail.
  search.start(room, total - 1);
  // A budget of 0 leaves the slice unlimited, so this single call runs until the cap stops it.
  search.run(0);
  EXPECT_TRUE(search.too_big());
  EXPECT_EQ(search.farthest(), -1);
  EXPECT_EQ(farthest(room, total - 1), -1);
  // A cap equal to the total still fits, and the answer is the index of the last layer: 5 layers
  // give 4.
  EXPECT_EQ(farthest(room, total), static_cast<int>(all.size()) - 1);
}

TEST(SlicedSearches, MeasuresAndTheGreedyVerdictAreTheSameInSlices) {
  for (const auto& rows : kPuzzles) {
    const Board b = farthest_start(board_of(rows));
    const Measures whole = measure(b);
    ASSERT_TRUE(whole.solved);
    for (std::size_t budget : {1u, 13u}) {
      MeasureSearch search;
      search.start(b);
      while (!search.done()) search.run(budget);
      const Measures& m = search.result();
      EXPECT_EQ(m.moves, whole.moves);
      EXPECT_EQ(m.pushes, whole.pushes);
      EXPECT_EQ(m.box_changes, whole.box_changes);
      EXPECT_EQ(m.reachable, whole.reachable);
      EXPECT_EQ(m.fixed_boxes, whole.fixed_boxes);
      GreedySearch greedy;
      greedy.start(b);
      while (!greedy.done()) greedy.run(budget);
      EXPECT_EQ(greedy.wins(), greedy_solvable(b));
    }
    MeasureSearch capped;
    capped.start(b, whole.reachable / 2);
    capped.run(0);
    // The halving rounds down, and a cap of 0 means no cap: reachable 9 gives cap 4 and must give
    // up, while reachable 1 gives 0 and must not.
    EXPECT_EQ(capped.result().gave_up, whole.reachable / 2 > 0);
  }
}

TEST(SlicedSearches, AClimbInSlicesEndsInTheSameRoomAndDrawsTheSameNumbers) {
  Rng shape_rng(99);
  Design start;
  start.floor = random_shape(shape_rng, 10);
  start.targets = random_cells(shape_rng, start.floor, 3);
  Rng whole_rng(5);
  const Design whole = climb(whole_rng, start, 25, 100'000);
  Rng sliced_rng(5);
  Climb c;
  c.start(start, 25, 100'000);
  while (!c.done()) c.run(sliced_rng, 50);
  EXPECT_EQ(c.design().floor, whole.floor);
  EXPECT_EQ(c.design().targets, whole.targets);
  EXPECT_EQ(c.design().depth, whole.depth);
  // Equal rooms alone could hide an extra or missing draw; the next number from each generator
  // would show it.
  EXPECT_EQ(sliced_rng.next(), whole_rng.next());
}

}  // namespace
}  // namespace maker
