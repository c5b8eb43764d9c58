// Puzzles that only look new.
#include <gtest/gtest.h>

#include <sstream>

#include "maker/look_alikes.h"
#include "maker/measures.h"
#include "play/puzzle_file.h"
#include "support/puzzle_rows.h"

namespace maker {
namespace {

using test::board_of;

// Measures the board as drawn, then turns the boxes that never move into wall. Stored and asked
// boards both pass through here, so they are compared in the same form.
Board reduced(const std::vector<std::string>& rows) {
  const Board b = board_of(rows);
  return without_fixed_boxes(b, measure(b).fixed_boxes);
}

// The cases below are redrawn from these rows by hand, so a change here alters how far each of
// them differs.
const std::vector<std::string> kBase = {"########", "#      #", "# $ #. #", "#  $.  #", "#@     #", "########"};

TEST(LookAlikes, FindsTheSamePuzzleInDisguise) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool alike;
  };
  // The cases mark where likeness ends. Two new walls in the top row and one in each of two lower
  // rows make four and still match; a third in the top row makes five and does not. One box or one
  // target moved is still alike, two pieces moved are not.
  const std::vector<Case> cases = {
      {"itself", kBase, true},
      {"mirrored and shifted",
       {" ########", " #      #", " # .# $ #", " #  .$  #", " #     @#", " ########"}, true},
      {"the player elsewhere in the same open floor",
       {"########", "#     @#", "# $ #. #", "#  $.  #", "#      #", "########"}, true},
      // A box on a target in a corner never moves: it is only a wall, one
      // floor cell less.
      {"a fixed box in a corner",
       {"########", "#*     #", "# $ #. #", "#  $.  #", "#@     #", "########"}, true},
      {"four pillars more",
       {"########", "#  ##  #", "# $ #. #", "#  $. ##", "#@    ##", "########"}, true},
      {"five pillars more",
       {"########", "# ###  #", "# $ #. #", "#  $. ##", "#@    ##", "########"}, false},
      {"a box moved", {"########", "#  $   #", "#   #. #", "#  $.  #", "#@     #", "########"}, true},
      {"a target moved", {"########", "#     .#", "# $ #  #", "#  $.  #", "#@     #", "########"}, true},
      {"two boxes moved", {"########", "#      #", "#  $#. #", "# $ .  #", "#@     #", "########"}, false},
      {"a box and a target moved", {"########", "#  $  .#", "#   #  #", "#  $.  #", "#@     #", "########"}, false},
  };
  LookAlikes seen;
  seen.add(reduced(kBase), 7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    // match gives back the number the board was added under, or -1 when nothing stored is close
    // enough.
    EXPECT_EQ(seen.match(reduced(c.rows), &why), c.alike ? 7 : -1) << why;
  }
}

TEST(LookAlikes, FixedBoxesCountAsWall) {
  const std::vector<std::string> with_box = {"#######", "#*    #", "# $ . #", "#@    #", "#######"};
  const std::vector<std::string> with_wall = {"#######", "##    #", "# $ . #", "#@    #", "#######"};
  LookAlikes seen;
  // The corner box becomes the same wall that with_wall draws there, so the lookup finds number 3.
  seen.add(reduced(with_box), 3);
  EXPECT_EQ(seen.match(reduced(with_wall)), 3);
  // Untouched, the two boards differ.
  EXPECT_NE(play_form(board_of(with_box)), play_form(board_of(with_wall)));
}

}  // namespace
}  // namespace maker
