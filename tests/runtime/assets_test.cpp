#include <gtest/gtest.h>

#include <fstream>

#include "runtime/assets.h"
#include "support/temp_dir.h"

namespace {

TEST(Assets, TheFirstFolderHoldingTheMarkerWins) {
  test::TempDir a, b;
  std::ofstream(b.path() / "Torvelo.txt") << "x";
  EXPECT_EQ(rt::find_assets({a.path(), b.path()}, "Torvelo.txt"), b.path());
  EXPECT_FALSE(rt::find_assets({a.path()}, "Torvelo.txt").has_value());
  auto candidates = rt::asset_candidates("/opt/game/bin/torvelo", "torvelo");
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], "/opt/game/bin/assets");
  EXPECT_EQ(candidates[1], "/opt/game/share/torvelo/assets");
}

TEST(Assets, AnUnreadableImageIsNamedAndStoodInFor) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "images");
  std::ofstream(dir.path() / "images" / "sprites.txt") << "ghost 2\n";
  std::ofstream(dir.path() / "images" / "ghost.png") << "not a png";
  auto assets = rt::Assets::load(dir.path());
  ASSERT_EQ(assets.problems().size(), 1u);
  EXPECT_NE(assets.problems()[0].find("ghost.png"), std::string::npos);
  EXPECT_FALSE(assets.has("ghost"));
  EXPECT_EQ(assets.sprite("ghost").frame_width, 32);
}

}  // namespace
