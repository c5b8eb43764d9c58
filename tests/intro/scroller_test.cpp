// The sine scroller: its glyphs and texts, the handover to the vector object after the
// first text, the wave and the flat run, letters leaving at the left, and the credits it
// pushes off the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "intro/letter.h"
#include "intro/scroller_text.h"
#include "intro/sinusscroller.h"
#include "shell/commands.h"
#include "shell/screen_texts.h"
#include "support/game_run.h"
#include "vector/object.h"

namespace {

using test::GameRun;

constexpr double kDegree = std::numbers::pi / 180;

// The intro with its own timers stopped, so a test starts the scroller when it likes.
void quiet(GameRun& run) {
  run.c().timer[1] = -1;
  run.c().timer[2] = -1;
  run.frames(1);
}

double wrapped(double a) {
  a = std::fmod(a, 2 * std::numbers::pi);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

TEST(Scroller, GlyphNumbersFollowTheTextFont) {
  struct Case { char ch; int glyph; };
  const Case cases[] = {
      {'A', 1},  {'Z', 26}, {'0', 27}, {'9', 36}, {' ', 37}, {'(', 38}, {')', 39},
      {'!', 40}, {':', 41}, {'-', 42}, {'.', 43}, {',', 44}, {'?', 45}, {'\'', 49},
      // Outside the table: code minus 64, even where the font has a glyph of its own, while
      // that names a glyph of the strip; else a blank.
      {'_', 31}, {'a', 33}, {'s', 51}, {'t', 37}, {'@', 37}, {'/', 37}, {'+', 37}, {'\t', 37},
      {'#', 37},
  };
  for (const auto& k : cases) EXPECT_EQ(tv::scroller_glyph(k.ch), k.glyph) << k.ch;

  GameRun run;
  const rt::Sprite& strip = run.world().sprite("letter");
  for (char ch : std::string("ABCXYZ0189 ()!:-.,?'")) {
    EXPECT_EQ(tv::scroller_glyph(ch), run.game.font16.glyph_index(ch) + 1) << ch;
    EXPECT_LE(tv::scroller_glyph(ch), strip.frames) << ch;
  }
}

TEST(Scroller, TextsHaveTheirLengthsAndClosingBlanks) {
  struct Case { int which; std::size_t length, blanks; };
  const Case cases[] = {{1, 236, 42}, {2, 295, 44}, {0, 295, 44}, {3, 295, 44}};
  const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()!:-.,?'";
  for (const auto& k : cases) {
    tv::Globals g;
    g.g_scrollertext = k.which;
    const std::string& text = tv::get_scrollertext(g);
    EXPECT_EQ(text.size(), k.length) << k.which;
    EXPECT_EQ(text.find_last_not_of(' '), k.length - k.blanks - 1) << k.which;
    EXPECT_EQ(text.find_first_not_of(table), std::string::npos) << k.which;
  }
  tv::Globals g;
  EXPECT_NE(tv::get_scrollertext(g).find("TORVELO"), std::string::npos);
}

// Timer 1 starts the scroller at frame 300; its 236th letter goes out at frame 2188, and
// with it the scroller turns to the second text and calls for the vector object.
TEST(Scroller, FirstTextHandsOverAfter1888Frames) {
  GameRun run;
  run.frames(299);
  EXPECT_FALSE(run.world().exists<tv::sinusscroller>());
  run.frames(1);  // 300
  tv::sinusscroller* s = run.world().first<tv::sinusscroller>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->x, 0);
  EXPECT_EQ(s->y, 0);
  run.frames(8);  // 308: the first letter, "W", enters beyond the right edge
  ASSERT_EQ(run.world().count<tv::letter>(), 1);
  const tv::letter* first = run.world().first<tv::letter>();
  EXPECT_EQ(first->image_index, tv::scroller_glyph('W') - 1);
  EXPECT_EQ(first->x, 654);

  run.frames(1879);  // 2187: the 235th letter is out, the text is still the first
  EXPECT_EQ(s->mIndex, 236);
  EXPECT_EQ(run.g().g_scrollertext, 1);
  EXPECT_FALSE(tv::vector_object_exists(run.world()));
  run.frames(1);  // 2188
  ASSERT_EQ(run.world().first<tv::sinusscroller>(), s);
  EXPECT_EQ(run.g().g_scrollertext, 2);
  EXPECT_EQ(s->mIndex, 1);
  EXPECT_EQ(s->mText, tv::get_scrollertext(run.g()));
  EXPECT_EQ(run.g().c_demomode, 1);
  EXPECT_EQ(s->timer[0], 8);
  const auto shapes = run.world().each<tv::object>();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->mDemo, 1);
  EXPECT_EQ(shapes[0]->x, 320);
  EXPECT_EQ(shapes[0]->y, 200);
  // The letters already out drop to the bottom line from the same frame.
  for (const auto* l : run.world().each<tv::letter>()) EXPECT_EQ(l->y, 368);
}

// What the scroller does at the end of a text, by which text ran and whether the demo runs.
TEST(Scroller, EndOfATextGoesOnOrStops) {
  struct Case { int text; int demo; bool goes_on; };
  const Case cases[] = {{1, 1, true}, {1, 0, false}, {2, 1, false}};
  for (const auto& k : cases) {
    GameRun run;
    quiet(run);
    run.g().g_scrollertext = k.text;
    run.g().c_demomode = k.demo;
    tv::start_scroller(run.world());
    tv::sinusscroller* s = run.world().first<tv::sinusscroller>();
    const int frames = static_cast<int>(s->mText.size()) * 8;
    run.frames(frames - 1);
    EXPECT_TRUE(run.world().exists<tv::sinusscroller>());
    run.frames(1);
    EXPECT_EQ(run.world().exists<tv::sinusscroller>(), k.goes_on) << k.text << "/" << k.demo;
    EXPECT_EQ(run.g().g_scrollertext, k.goes_on ? 2 : 1);
    if (!k.goes_on) {
      // No letter follows; those on screen run out.
      ASSERT_GT(run.world().count<tv::letter>(), 0);
      run.frames(8);
      EXPECT_EQ(run.world().each<tv::letter>().back()->x, 654 - 16);
      run.frames(400);
      EXPECT_EQ(run.world().count<tv::letter>(), 0);
    }
  }
}

// Each letter keeps 7 degrees behind the one before and 16 pixels to its right; it rides
// 70 pixels either side of y = 264.
TEST(Scroller, LettersRideTheWaveInStep) {
  GameRun run;
  quiet(run);
  tv::start_scroller(run.world());
  run.frames(8 * 30);
  const auto letters = run.world().each<tv::letter>();
  ASSERT_EQ(letters.size(), 30u);
  for (std::size_t i = 1; i < letters.size(); ++i) {
    EXPECT_NEAR(wrapped(letters[i - 1]->mA - letters[i]->mA), 7 * kDegree, 1e-9) << i;
    EXPECT_EQ(letters[i]->x - letters[i - 1]->x, 16);
  }
  for (const auto* l : letters) {
    // y was set from the phase before this frame's 2 degrees were added.
    EXPECT_NEAR(l->y, 264 + 70 * std::sin(l->mA - 2 * kDegree), 1e-9);
    EXPECT_EQ(l->mBaseY, 264);
  }
  EXPECT_NEAR(run.g().mY, wrapped(30 * 9 * kDegree), 1e-9);
}

// With the vector object out every letter runs level at y = 368; when it goes the letters
// pick up the wave at the phase they have reached meanwhile.
TEST(Scroller, LettersRunFlatWhileTheObjectExists) {
  GameRun run;
  quiet(run);
  tv::start_scroller(run.world());
  run.frames(80);
  tv::object& shape = run.world().create<tv::object>(320, 200, run.game);
  run.frames(1);
  tv::letter* l = run.world().first<tv::letter>();
  const double phase = l->mA;
  run.frames(20);
  for (const auto* each : run.world().each<tv::letter>()) EXPECT_EQ(each->y, 368);
  EXPECT_NEAR(wrapped(l->mA - phase), 40 * kDegree, 1e-9);
  run.world().remove(shape);
  run.frames(1);
  EXPECT_NEAR(l->y, 264 + 70 * std::sin(l->mA - 2 * kDegree), 1e-9);
  EXPECT_NE(l->y, 368);
}

// A letter goes in the first frame that starts with its x below -32.
TEST(Scroller, LetterLeavesOncePastTheLeftEdge) {
  struct Case { double x; int frames_alive; };
  const Case cases[] = {{-33, 0}, {-32, 1}, {-30, 2}};
  for (const auto& k : cases) {
    GameRun run;
    quiet(run);
    run.world().create<tv::letter>(k.x, 264);
    run.frames(k.frames_alive);
    EXPECT_EQ(run.world().count<tv::letter>(), 1) << k.x;
    run.frames(1);
    EXPECT_EQ(run.world().count<tv::letter>(), 0) << k.x;
  }
}

// The credits slide left by mSinusX, 2 pixels a frame, and are gone once it passes 576; it
// stops at 578 until something sets it back.
TEST(Scroller, PushesTheCreditsOffAndStopsAt578) {
  GameRun run;
  run.frames(299);
  const std::string line24 = "A GAME BY THE LEAD CODER";
  auto credit_x = [&]() -> double {
    for (const auto& t : tv::intro_texts(run.c()))
      if (t.text == line24) return t.x;
    return -1000;
  };
  EXPECT_EQ(credit_x(), 128);
  run.frames(1);  // 300: the scroller's first step
  EXPECT_EQ(run.g().mSinusX, 2);
  run.frames(99);
  EXPECT_EQ(run.g().mSinusX, 200);
  EXPECT_EQ(credit_x(), 128 - 200);
  run.frames(188);
  EXPECT_EQ(run.g().mSinusX, 576);
  EXPECT_EQ(tv::intro_texts(run.c()).size(), 7u);
  run.frames(1);
  EXPECT_EQ(run.g().mSinusX, 578);
  EXPECT_TRUE(tv::intro_texts(run.c()).empty());
  run.frames(50);
  EXPECT_EQ(run.g().mSinusX, 578);

  // Without a scroller the credits stand at rest whatever mSinusX holds.
  tv::remove_scroller(run.world());
  run.frames(1);
  EXPECT_EQ(credit_x(), 128);
}

// The intro's reset clears the scroller and its letters; timer 1 starts a new one 300
// frames later with the first text.
TEST(Scroller, ResetRemovesItAndTimerOneRestartsIt) {
  GameRun run;
  run.frames(500);
  ASSERT_GT(run.world().count<tv::letter>(), 0);
  tv::cmd_reset_intro(run.c());
  EXPECT_EQ(run.world().count<tv::sinusscroller>(), 0);
  EXPECT_EQ(run.world().count<tv::letter>(), 0);
  EXPECT_EQ(run.g().mSinusX, 0);
  run.frames(299);
  EXPECT_FALSE(run.world().exists<tv::sinusscroller>());
  run.frames(1);
  ASSERT_EQ(run.world().count<tv::sinusscroller>(), 1);
  EXPECT_EQ(run.world().first<tv::sinusscroller>()->mText.size(), 236u);
}

}  // namespace
