// The title logo: its bitmap on the grid, boxes where the letters are, growth, the burst
// under gravity and the boxes' removal once they have left the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "intro/boxlogo.h"
#include "intro/logo.h"
#include "shell/commands.h"
#include "support/game_run.h"
#include "vector/object.h"

namespace {

using test::GameRun;

std::size_t box_cells() {
  std::size_t n = 0;
  for (auto row : tv::kLogoRows) n += static_cast<std::size_t>(std::count(row.begin(), row.end(), '#'));
  return n;
}

bool background_at(const rt::World& w, int x, int y) {
  const std::uint8_t* p = w.canvas().pixels().at(x, y);
  return p[0] == 0x10 && p[1] == 0x18 && p[2] == 0x30;
}

TEST(Logo, BitmapIsFourRowsOf26WithSixSeparatorsInLine) {
  for (auto row : tv::kLogoRows) {
    EXPECT_EQ(row.size(), 26u) << row;
    EXPECT_EQ(std::count(row.begin(), row.end(), '.'), 6) << row;
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i] == '.', tv::kLogoRows[0][i] == '.') << row << " column " << i;
    }
  }
  // Every letter has a box in its first and last column, so none runs into a gap.
  const auto& top = tv::kLogoRows[0];
  for (std::size_t i = 0; i < top.size(); ++i) {
    if (top[i] == '.') continue;
    const bool edge = i == 0 || i + 1 == top.size() || top[i - 1] == '.' || top[i + 1] == '.';
    if (!edge) continue;
    bool any = false;
    for (auto row : tv::kLogoRows) any = any || row[i] == '#';
    EXPECT_TRUE(any) << "empty letter edge in column " << i;
  }
}

// The first logo of the intro stands at full size at once: each cell of the grid shows a
// box exactly where the bitmap has one, centred on the 640-pixel view.
TEST(Logo, FirstLogoShowsABoxInEveryFilledCell) {
  GameRun run;
  run.frames(1);
  const auto boxes = run.world().each<tv::boxlogo>();
  ASSERT_EQ(boxes.size(), box_cells());
  double right = 0;
  for (const auto* b : boxes) {
    EXPECT_EQ(b->mDeel, tv::boxlogo::kFullSize);
    right = std::max(right, b->x + tv::kLogoCell);
  }
  EXPECT_EQ(boxes.front()->x, 32);
  EXPECT_EQ(boxes.front()->y, 72);
  EXPECT_EQ(right, 608);
  EXPECT_EQ(boxes.back()->y, 144);

  double y = 72;
  for (auto row : tv::kLogoRows) {
    double x = 32;
    for (char ch : row) {
      const int cx = static_cast<int>(x) + 12, cy = static_cast<int>(y) + 12;
      if (ch == '.') {
        EXPECT_TRUE(background_at(run.world(), static_cast<int>(x) + 8, cy)) << x << "," << y;
      } else {
        EXPECT_EQ(!background_at(run.world(), cx, cy), ch == '#') << x << "," << y;
      }
      x += ch == '.' ? 16 : 24;
    }
    y += 24;
  }
  EXPECT_EQ(run.g().g_showlogo, 1);
  run.frames(3);
  EXPECT_EQ(run.g().g_showlogo, 2);
}

// The intro's timeline: full logo at frame 1, burst at 601 and gone before the next logo,
// which grows in from a dot from frame 751 and reaches full size 33 frames later.
TEST(Logo, BurstsAtTenSecondsFallsAwayAndTheNextGrowsIn) {
  GameRun run;
  run.frames(600);
  const auto before = run.world().each<tv::boxlogo>();
  ASSERT_EQ(before.size(), box_cells());
  for (const auto* b : before) EXPECT_EQ(b->vspeed, 0);

  run.frames(1);  // 601
  std::set<double> vspeeds, hspeeds;
  for (const auto* b : run.world().each<tv::boxlogo>()) {
    EXPECT_DOUBLE_EQ(b->gravity, 0.25);
    EXPECT_EQ(b->gravity_direction, 270);
    // The speed drawn at the burst, before this frame's pull of gravity.
    const double drawn = b->vspeed - 0.25;
    EXPECT_GE(drawn, -9.0 - 1e-9);
    EXPECT_LE(drawn, -5.0 + 1e-9);
    EXPECT_NEAR(drawn * 10, std::round(drawn * 10), 1e-6);
    EXPECT_GE(b->hspeed, -5);
    EXPECT_LE(b->hspeed, 5);
    EXPECT_NEAR(b->hspeed, std::round(b->hspeed), 1e-9);
    vspeeds.insert(drawn);
    hspeeds.insert(std::round(b->hspeed));
  }
  EXPECT_GT(vspeeds.size(), 5u);
  EXPECT_GT(hspeeds.size(), 5u);

  // Gravity adds 0.25 a frame downward and the box moves by its new speed.
  tv::boxlogo* one = run.world().first<tv::boxlogo>();
  const double vy = one->vspeed, y0 = one->y, x0 = one->x, vx = one->hspeed;
  run.frames(1);
  EXPECT_DOUBLE_EQ(one->vspeed, vy + 0.25);
  EXPECT_DOUBLE_EQ(one->y, y0 + vy + 0.25);
  EXPECT_NEAR(one->x, x0 + vx, 1e-9);

  run.frames(148);  // 750: everything has fallen out of the view
  EXPECT_EQ(run.world().count<tv::boxlogo>(), 0);

  run.frames(1);  // 751
  const auto grown = run.world().each<tv::boxlogo>();
  ASSERT_EQ(grown.size(), box_cells());
  tv::boxlogo* first = grown.front();
  EXPECT_EQ(first->mDeel, tv::boxlogo::kSmallest);
  // Small, it covers only the middle of its cell.
  const int cx = static_cast<int>(first->x), cy = static_cast<int>(first->y);
  EXPECT_TRUE(background_at(run.world(), cx + 3, cy + 3));
  EXPECT_FALSE(background_at(run.world(), cx + 12, cy + 12));
  for (int step = 1; step <= 11; ++step) {
    run.frames(3);
    EXPECT_EQ(first->mDeel, tv::boxlogo::kSmallest - 2 * step) << step;
  }
  EXPECT_FALSE(background_at(run.world(), cx + 3, cy + 3));
  EXPECT_EQ(run.g().g_showlogo, 2);
  run.frames(600 - 34);  // 1350, the frame before its burst
  EXPECT_EQ(first->vspeed, 0);
  run.frames(1);
  EXPECT_NE(first->vspeed, 0);
}

// A box goes in the first frame that it is wholly outside the view, on any side.
TEST(Logo, BoxLeavesOnceWhollyOutsideTheView) {
  struct Case { double x, y; bool stays; };
  const Case cases[] = {
      {-23, 100, true}, {-24, 100, false}, {639, 100, true}, {640, 100, false},
      {100, -23, true}, {100, -24, false}, {100, 399, true}, {100, 400, false},
  };
  for (const auto& k : cases) {
    GameRun run;
    run.c().timer[2] = -1;
    run.frames(1);
    run.world().create<tv::boxlogo>(k.x, k.y);
    run.frames(1);
    EXPECT_EQ(run.world().count<tv::boxlogo>(), k.stays ? 1 : 0) << k.x << "," << k.y;
  }
}

TEST(Logo, NoLogoWhileTheVectorObjectIsOutButTheTimerRunsOn) {
  GameRun run;
  run.frames(700);
  run.world().create<tv::object>(320, 200, run.game);
  run.frames(51);  // 751
  EXPECT_EQ(run.world().count<tv::boxlogo>(), 0);
  EXPECT_EQ(run.c().timer[2], 750);
}

// After a reset a full-size logo is built over boxes still falling from the last one.
TEST(Logo, ResetBuildsAFullLogoOverFallingBoxes) {
  GameRun run;
  run.frames(610);
  ASSERT_GT(run.world().count<tv::boxlogo>(), 0);
  tv::cmd_reset_intro(run.c());
  run.frames(1);
  const auto boxes = run.world().each<tv::boxlogo>();
  EXPECT_GT(boxes.size(), box_cells());
  EXPECT_EQ(boxes.back()->mDeel, tv::boxlogo::kFullSize);
  EXPECT_EQ(boxes.back()->vspeed, 0);
  EXPECT_NE(boxes.front()->vspeed, 0);
}

}  // namespace
