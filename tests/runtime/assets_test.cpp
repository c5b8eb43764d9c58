/*
 * Checks how the asset folder is found and how the sprite list and its PNG files become sprites,
 * using small folders built afresh for each test. A list line gives a name and a frame count, and
 * the pixels come from the image of that name under images. Assets::load reads the images at once,
 * while Assets::list puts each read off until has, sprite or read_all asks for it. For that reason
 * the tests depend on whether a file is written before or after such a call.
 */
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
  // Two places are derived from the program's path: assets beside the executable, then
  // share/torvelo/assets one level above bin.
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
  // ASSERT rather than EXPECT, since the next line indexes the first problem.
  ASSERT_EQ(assets.problems().size(), 1u);
  EXPECT_NE(assets.problems()[0].find("ghost.png"), std::string::npos);
  EXPECT_FALSE(assets.has("ghost"));
  EXPECT_EQ(assets.sprite("ghost").frame_width, 32);
}

// A strip of `frames` 8 x 4 frames with one opaque pixel in each, further right each time.
rt::Image strip(int frames) {
  rt::Image im(8 * frames, 4);
  for (int f = 0; f < frames; ++f) {
    // The pixel's column within its frame is f % 8, so frame 2 has it at sheet column 16 + 2 = 18
    // and its bounds start at x0 = 2.
    std::uint8_t* p = im.at(f * 8 + f % 8, 1);
    p[0] = 200;
    p[3] = 255;
  }
  return im;
}

TEST(Assets, AListedImageIsReadWhenFirstAskedForAsLoadWouldReadIt) {
  test::TempDir dir;
  const auto images = dir.path() / "images";
  std::filesystem::create_directories(images);
  std::ofstream(images / "sprites.txt") << "early 2\n# a comment\nlate 3\n";
  ASSERT_TRUE(rt::save_png((images / "early.png").string(), strip(2)));
  auto listed = rt::Assets::list(dir.path());
  auto loaded = rt::Assets::list(dir.path());
  // Tries late.png while it does not exist; the failure is kept, so has("late") stays false even
  // after the file appears.
  loaded.read_all();
  // Only written now: the listed assets have not read it yet, the loaded ones have tried.
  ASSERT_TRUE(rt::save_png((images / "late.png").string(), strip(3)));
  EXPECT_TRUE(listed.problems().empty());
  ASSERT_TRUE(listed.has("late"));
  EXPECT_FALSE(loaded.has("late"));
  EXPECT_EQ(loaded.problems(), std::vector<std::string>{"cannot read images/late.png"});

  // Loaded after both images exist, which makes it the reference for the images read late.
  const auto eager = rt::Assets::load(dir.path());
  for (const char* name : {"early", "late"}) {
    const rt::Sprite& a = listed.sprite(name);
    const rt::Sprite& b = eager.sprite(name);
    EXPECT_EQ(a.frames, b.frames) << name;
    EXPECT_EQ(a.frame_width, b.frame_width) << name;
    EXPECT_EQ(a.sheet.rgba, b.sheet.rgba) << name;
    ASSERT_EQ(a.bounds.size(), b.bounds.size()) << name;
    for (std::size_t f = 0; f < a.bounds.size(); ++f) EXPECT_EQ(a.bounds[f].x0, b.bounds[f].x0) << name << f;
  }
  EXPECT_EQ(listed.sprite("late").frames, 3);
  EXPECT_EQ(listed.sprite("late").bounds[2].x0, 2);
  // The same address twice shows that the second call returns the stored sprite.
  EXPECT_EQ(&listed.sprite("early"), &listed.sprite("early"));  // read once, kept
}

TEST(Assets, AListedImageThatCannotBeReadIsNamedOnceAndStoodInFor) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "images");
  std::ofstream(dir.path() / "images" / "sprites.txt") << "ghost 2\nshade\n";
  std::ofstream(dir.path() / "images" / "ghost.png") << "not a png";
  auto assets = rt::Assets::list(dir.path());
  EXPECT_EQ(assets.sprite("ghost").frame_width, 32);
  EXPECT_FALSE(assets.has("ghost"));
  // ghost has already failed through sprite above, and shade fails here; neither this pass nor the
  // second may report a name again.
  assets.read_all();
  assets.read_all();
  EXPECT_EQ(assets.problems(), (std::vector<std::string>{"cannot read images/ghost.png", "cannot read images/shade.png"}));
}

// How the list's lines are read: the name, then the frame count, 1 when it is missing or
// makes no sense; comments, blank lines and stray spaces or line ends change nothing.
TEST(Assets, TheListsLinesGiveNamesAndFrameCounts) {
  test::TempDir dir;
  const auto images = dir.path() / "images";
  std::filesystem::create_directories(images);
  const std::string wide_gap(600, ' ');  // a line longer than any one read of it
  // Binary mode keeps the line ends exactly as typed, including the CR LF of dos.
  std::ofstream(images / "sprites.txt", std::ios::binary)
      << "plain 3\n"
      << "# skipped 4\n"
      << "\n   \n"
      << "\tindented\t\t5  trailing words\n"
      << "dos 2\r\n"
      << "bare\n"
      << "nonsense x7\n"
      << "negative -2\n"
      << "zero 0\n"
      << "huge 99999999999999999999\n"
      << "glued 6frames\n"
      << "wide" << wide_gap << "2" << wide_gap << "\n"
      << "twice 2\ntwice 4\n"
      << "last 7";  // no line end at the end of the file
  // Every image is the same 8 pixel strip, so the differing counts below can come only from the
  // list.
  for (const char* name : {"plain", "indented", "dos", "bare", "nonsense", "negative", "zero", "huge", "glued", "wide", "twice", "last"})
    ASSERT_TRUE(rt::save_png((images / (std::string(name) + ".png")).string(), strip(1)));
  auto assets = rt::Assets::list(dir.path());
  // Leading digits are enough (6frames gives 6), a number too large falls back to 1, and the later
  // of two lines for one name wins.
  const std::pair<std::string, int> expected[] = {
      {"plain", 3}, {"indented", 5}, {"dos", 2}, {"bare", 1}, {"nonsense", 1}, {"negative", 1},
      {"zero", 1},  {"huge", 1},     {"glued", 6}, {"wide", 2}, {"twice", 4}, {"last", 7}};
  for (const auto& [name, frames] : expected) {
    ASSERT_TRUE(assets.has(name)) << name;
    EXPECT_EQ(assets.sprite(name).frames, frames) << name;
  }
  EXPECT_FALSE(assets.has("#"));
  EXPECT_FALSE(assets.has("skipped"));
  EXPECT_TRUE(assets.problems().empty());
}

}  // namespace
