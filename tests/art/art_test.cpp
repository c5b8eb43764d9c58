// The art tool's reader, its effects and its check, plus the promise the
// shipped sources make to the game: every image at the size it relies on.
//
// The tool is a separate program; its code is compiled in here so that the
// tests need no built binary.
#include "../../tools/art/art.cpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    path_ = fs::temp_directory_path() / ("torvelo_art_" + tag + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

 private:
  fs::path path_;
};

const char* kPalette = "black 000000\nwhite f8f8f8\nred d83030\nclear 00000000\n";

// Two glyphs, scaled 2x, with a shadow; and a derived, outlined recolouring.
const char* kFont =
    "image tiny\nsize 4 4\nframes 2\nscale 2\nchars A \nshadow black\n"
    "colour . clear\ncolour w white\n"
    "frame A\nw.\n..\n"
    "frame space\n..\n..\n";
const char* kDerived = "image tinycolour\nsize 4 4\nframes 2\nderive tiny\nshift 1 1\ngradient red red white white\noutline black\n";

std::string run_check(const fs::path& src, const fs::path& out, int& code) {
  std::ostringstream log;
  code = art::check(src, out, log);
  return log.str();
}

TEST(ArtSources, RendersScaleShadowDeriveAndOutline) {
  TempDir src("render");
  src.write("palette.txt", kPalette);
  src.write("a.txt", kFont);
  src.write("b.txt", kDerived);
  auto pictures = art::load_sources(src.path());
  ASSERT_EQ(pictures.size(), 2u);
  const art::Picture& font = pictures[0];
  const art::Picture& derived = pictures[1];
  ASSERT_EQ(font.name, "tiny");
  ASSERT_EQ(font.width(), 8);
  const art::Rgba white{248, 248, 248, 255}, black{0, 0, 0, 255}, red{216, 48, 48, 255}, none{};

  // The one source pixel covers 2x2; the shadow fills only the clear pixel below-right of it.
  EXPECT_EQ(font.at(0, 0), white);
  EXPECT_EQ(font.at(1, 1), white);
  EXPECT_EQ(font.at(2, 2), black);
  EXPECT_EQ(font.at(2, 1), black);
  EXPECT_EQ(font.at(3, 3), none);
  // Effects stay inside their frame: nothing spills into the blank glyph.
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) EXPECT_EQ(font.at(x, y), none) << x << "," << y;

  // Derived: the bare shape (no shadow) moved by (1, 1), coloured by row, outlined.
  EXPECT_EQ(derived.at(1, 1), red);
  EXPECT_EQ(derived.at(2, 2), white);
  EXPECT_EQ(derived.at(0, 0), black);
  EXPECT_EQ(derived.at(3, 3), black);
  EXPECT_EQ(derived.at(5, 1), none);

  EXPECT_EQ(art::sprite_list(pictures), "tiny 2\ntinycolour 2\n");
}

// An enlarged image takes a finished image (effects and all) from its own folder or, in a
// folder without a palette, from the folder above, whose palette it shares.
TEST(ArtSources, EnlargesAPartOverABackdrop) {
  TempDir src("enlarge");
  src.write("palette.txt", kPalette);
  src.write("a.txt", kFont);
  fs::create_directories(src.path() / "page");
  std::ofstream(src.path() / "page" / "big.txt")
      << "image big\nsize 8 6\nframes 1\nbackdrop red\nenlarge tiny 2 0 0 3 2\nshift 1 2\n";
  std::ofstream(src.path() / "page" / "plain.txt") << "image plain\nsize 16 8\nframes 1\nenlarge tiny 2\n";
  std::ofstream(src.path() / "page" / "half.txt") << "image half\nsize 1 1\nframes 1\ncolour h white/128\nframe\nh\n";
  std::ofstream(src.path() / "page" / "onblack.txt")
      << "image onblack\nsize 1 1\nframes 1\nbackdrop black\nenlarge half 1\n";
  // "red" and "black" are names of the palette above.
  auto pictures = art::load_sources(src.path() / "page");
  ASSERT_EQ(pictures.size(), 4u) << "only the folder's own images";
  const art::Picture& big = pictures[0];
  const art::Picture& onblack = pictures[2];
  const art::Picture& plain = pictures[3];
  EXPECT_EQ(onblack.at(0, 0), (art::Rgba{124, 124, 124, 255})) << "a half-clear pixel is mixed with the backdrop";
  const art::Rgba white{248, 248, 248, 255}, black{0, 0, 0, 255}, red{216, 48, 48, 255}, none{};
  // tiny's pixel (0, 0) is white and (2, 1) its shadow; each is 2x2 here, 1 right and 2 down.
  EXPECT_EQ(big.at(1, 2), white);
  EXPECT_EQ(big.at(4, 3), white);
  EXPECT_EQ(big.at(5, 5), black) << "the shadow came along";
  EXPECT_EQ(big.at(5, 2), red) << "a clear pixel of the part shows the backdrop";
  EXPECT_EQ(big.at(0, 0), red);
  EXPECT_EQ(big.at(7, 5), red);
  EXPECT_EQ(plain.at(3, 3), white);
  EXPECT_EQ(plain.at(5, 5), black);
  EXPECT_EQ(plain.at(15, 7), none) << "no backdrop: clear stays clear";
}

TEST(ArtSources, ColourValues) {
  art::Palette names{{"white", {248, 248, 248, 255}}};
  EXPECT_EQ(art::parse_colour("white/128", names), (art::Rgba{248, 248, 248, 128}));
  EXPECT_EQ(art::parse_colour("102030", names), (art::Rgba{16, 32, 48, 255}));
  EXPECT_EQ(art::parse_colour("10203040", names), (art::Rgba{16, 32, 48, 64}));
  EXPECT_EQ(art::parse_colour("white/0", names), art::Rgba{});  // no alpha: no colour either
  for (const char* bad : {"whit", "white/256", "white/", "12345", "white/x"})
    EXPECT_THROW(art::parse_colour(bad, names), std::invalid_argument) << bad;
}

TEST(ArtSources, FaultsNameTheFileAndLine) {
  const std::string head = "image x\nsize 2 2\nframes 1\ncolour . clear\ncolour w white\n";
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"row too wide", head + "frame\nw..\n..\n", "x.txt:7: row is 3 characters wide, 2 expected"},
      {"colourless character", head + "frame\nwz\n..\n", "x.txt:7: character 'z' has no colour"},
      {"frame cut short", head + "frame\nw.\n", "x.txt:6: frame ends early"},
      {"too few frames", "image x\nsize 2 2\nframes 2\ncolour . clear\nframe\n..\n..\n", "1 frames drawn, 2 declared"},
      {"unknown colour", "image x\nsize 2 2\nframes 1\ncolour . nosuch\n", "x.txt:4: unknown colour \"nosuch\""},
      {"no image line", "size 2 2\n", "x.txt:1: the first line must be \"image NAME\""},
      {"glyph out of order", "image x\nsize 1 1\nframes 2\nchars AB\ncolour . clear\nframe B\n.\nframe A\n.\n",
       "x.txt:6: frame 0 should be labelled \"A\", not \"B\""},
      {"derive from nothing", "image x\nsize 2 2\nframes 1\nderive ghost\ngradient white white\n", "no hand-drawn image"},
      {"gradient too short", "image x\nsize 2 2\nframes 1\nderive ghost\ngradient white\n", "one colour per pixel row"},
      {"size not a multiple of scale", "image x\nsize 3 2\nframes 1\nscale 2\ncolour . clear\nframe\n..\n",
       "multiple of the scale"},
      {"bad number", "image x\nsize 2 two\n", "x.txt:2: height must be a whole number"},
      {"enlarge nothing", "image x\nsize 2 2\nframes 1\nenlarge ghost 1\n", "no image of that name to enlarge"},
      {"part outside", "image x\nsize 8 8\nframes 1\nenlarge y 1 1 0 2 2\n", "the part lies outside \"y\" (2x2)"},
      {"enlarged too far", "image x\nsize 4 4\nframes 1\nenlarge y 2\nshift 1 0\n", "does not fit the image"},
      {"enlarged and drawn", "image x\nsize 2 2\nframes 1\nenlarge y 1\ncolour . clear\nframe\n..\n..\n",
       "draws no frames of its own"},
      {"backdrop alone", "image x\nsize 2 2\nframes 1\nbackdrop red\ncolour . clear\nframe\n..\n..\n",
       "belongs to enlarged images"},
  };
  for (const auto& c : cases) {
    TempDir src("fault");
    src.write("palette.txt", kPalette);
    src.write("x.txt", c.text);
    src.write("y.txt", "image y\nsize 2 2\nframes 1\ncolour . clear\nframe\n..\n..\n");
    try {
      art::load_sources(src.path());
      ADD_FAILURE() << c.what << ": no error";
    } catch (const art::SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(ArtSources, TwoSourcesForOneImageAreRefused) {
  TempDir src("twice");
  src.write("palette.txt", kPalette);
  src.write("a.txt", kFont);
  src.write("b.txt", kFont);
  EXPECT_THROW(art::load_sources(src.path()), art::SourceError);
}

TEST(ArtCheck, PassesAfterBuildAndNamesEveryMismatch) {
  TempDir src("checksrc"), out("checkout");
  src.write("palette.txt", kPalette);
  src.write("a.txt", kFont);
  src.write("b.txt", kDerived);
  std::ostringstream log;
  ASSERT_EQ(art::build(src.path(), out.path(), log), 0) << log.str();
  int code = -1;
  run_check(src.path(), out.path(), code);
  EXPECT_EQ(code, 0);

  // One pixel of a source changes: its PNG, and the one derived from it, no longer match.
  std::string edited = kFont;
  edited.replace(edited.find("frame space\n..") + 12, 2, ".w");
  src.write("a.txt", edited);
  auto text = run_check(src.path(), out.path(), code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(text.find("differs: tiny.png first at pixel (6, 0)"), std::string::npos) << text;
  EXPECT_NE(text.find("differs: tinycolour.png"), std::string::npos) << "a derived image follows its base: " << text;
  src.write("a.txt", kFont);

  // A missing PNG, a PNG no source makes and an edited list are each named.
  fs::remove(out.path() / "tinycolour.png");
  fs::copy_file(out.path() / "tiny.png", out.path() / "old.png");
  std::ofstream(out.path() / "sprites.txt", std::ios::app) << "old 1\n";
  text = run_check(src.path(), out.path(), code);
  EXPECT_EQ(code, 1);
  for (const char* line : {"missing: tinycolour.png", "no source: old.png", "differs: sprites.txt"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;

  // Broken sources are not a pass either.
  src.write("a.txt", "image tiny\n");
  run_check(src.path(), out.path(), code);
  EXPECT_EQ(code, 2);
}

// The game draws these by name and relies on their sizes and frame counts.
TEST(ShippedArt, EveryImageTheGameUsesHasItsSize) {
  struct Want {
    const char* name;
    int w, h, frames;
  } wants[] = {
      {"border", 48, 48, 1},      {"background", 48, 48, 1},  {"dot", 48, 48, 4},         {"box", 48, 48, 1},
      {"player", 48, 48, 1},      {"solved", 640, 64, 1},     {"done", 16, 16, 1},        {"done_optimal", 16, 16, 1},
      {"quit", 32, 32, 2},        {"music", 32, 32, 2},       {"cursor", 304, 32, 1},     {"flatcursor", 304, 24, 1},
      {"undo", 32, 32, 1},        {"restart", 32, 32, 1},     {"index", 32, 32, 1},       {"gamepad", 32, 32, 1},
      {"redcross", 16, 16, 1},    {"up", 32, 32, 1},          {"down", 32, 32, 1},        {"left", 32, 32, 1},
      {"right", 32, 32, 1},       {"up_demo", 32, 32, 1},     {"down_demo", 32, 32, 1},   {"left_demo", 32, 32, 1},
      {"right_demo", 32, 32, 1},  {"tutcursorR", 48, 48, 4},  {"tutcursorU", 48, 48, 4},  {"tutcursorL", 48, 48, 4},
      {"tutcursorD", 48, 48, 4},  {"tutcursor", 48, 48, 4},   {"cursor_help", 32, 32, 4}, {"mousecursor", 16, 16, 1},
      {"boxlogo", 48, 48, 1},     {"letter", 16, 16, 51},     {"font16", 16, 16, 51},     {"font_buttons", 16, 24, 40},
      {"icon", 64, 64, 1},        {"hint", 32, 32, 1},        {"redo", 32, 32, 1},        {"lost", 48, 48, 1},
      {"share", 32, 32, 1},
  };
  auto pictures = art::load_sources(fs::path(TORVELO_SOURCE_DIR) / "tools/art/sources");
  std::map<std::string, const art::Picture*> by_name;
  for (const auto& p : pictures) by_name[p.name] = &p;
  EXPECT_EQ(by_name.size(), std::size(wants));
  for (const auto& w : wants) {
    auto it = by_name.find(w.name);
    ASSERT_NE(it, by_name.end()) << w.name;
    EXPECT_EQ(it->second->frame_w, w.w) << w.name;
    EXPECT_EQ(it->second->frame_h, w.h) << w.name;
    EXPECT_EQ(it->second->frames, w.frames) << w.name;
  }
  // The blank of the text font is empty, and every other glyph draws something.
  const art::Picture& font = *by_name.at("font16");
  const std::string map = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()!:-.,?_@<'/+";
  for (int f = 0; f < font.frames; ++f) {
    int lit = 0;
    for (int y = 0; y < font.frame_h; ++y)
      for (int x = 0; x < font.frame_w; ++x) lit += font.at(f * font.frame_w + x, y).a != 0;
    if (map[static_cast<std::size_t>(f)] == ' ')
      EXPECT_EQ(lit, 0);
    else
      EXPECT_GT(lit, 0) << map[static_cast<std::size_t>(f)];
  }
}

// The page's icons: the sizes its manifest names, and the two that a phone shapes itself
// are opaque to every edge; a maskable icon's picture lies inside the smallest cut.
TEST(ShippedArt, PageIcons) {
  auto pictures = art::load_sources(fs::path(TORVELO_SOURCE_DIR) / "tools/art/sources/page");
  std::map<std::string, const art::Picture*> by_name;
  for (const auto& p : pictures) by_name[p.name] = &p;
  const std::pair<const char*, int> sizes[] = {
      {"icon_192", 192}, {"icon_512", 512}, {"icon_maskable", 512}, {"apple_touch_icon", 180}};
  for (const auto& [name, size] : sizes) {
    ASSERT_TRUE(by_name.count(name)) << name;
    EXPECT_EQ(by_name[name]->width(), size) << name;
    EXPECT_EQ(by_name[name]->frame_h, size) << name;
  }
  for (const char* name : {"icon_maskable", "apple_touch_icon"}) {
    const art::Picture& p = *by_name[name];
    const art::Rgba field = p.at(0, 0);
    int opaque = 0;
    double reach = 0;
    for (int y = 0; y < p.frame_h; ++y)
      for (int x = 0; x < p.frame_w; ++x) {
        opaque += p.at(x, y).a == 255;
        if (p.at(x, y) != field) {
          reach = std::max(reach, std::hypot(x + 0.5 - p.frame_w / 2.0, y + 0.5 - p.frame_h / 2.0));
        }
      }
    EXPECT_EQ(opaque, p.frame_w * p.frame_h) << name;
    EXPECT_GT(reach, 0.25 * p.frame_w) << name << ": the picture is there";
    if (std::string(name) == "icon_maskable") {
      EXPECT_LE(reach, 0.4 * p.frame_w) << name;
    }
  }
}

}  // namespace
