// The texts each screen builds and where they land on the canvas; the quit button and the
// version text.
#include <gtest/gtest.h>

#include <algorithm>

#include "index/index_flow.h"
#include "index/entry_text.h"
#include "shell/screen_texts.h"

namespace {

using test::GameRun;

// Looks for a whole-text match, so the one-letter button glyphs looked up below never match a
// letter inside a sentence. The result points into the given vector: it dies when that vector is
// reassigned, and it is null when no text matches, so a test that follows it unchecked crashes
// instead of failing.
const tv::ScreenText* find(const std::vector<tv::ScreenText>& texts, const std::string& text) {
  auto it = std::find_if(texts.begin(), texts.end(), [&](const tv::ScreenText& t) { return t.text == text; });
  return it == texts.end() ? nullptr : &*it;
}

// Whether anything lighter than the background is drawn in the box (view pixels).
bool inked(const rt::World& w, int x0, int y0, int x1, int y1) {
  // The box is half open, x1 and y1 excluded, and counts in canvas pixels, so a scrolled world
  // position must have view_y taken off first.
  const rt::Image& px = w.canvas().pixels();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (px.at(x, y)[0] > 200 && px.at(x, y)[1] > 200 && px.at(x, y)[2] > 200) return true;
  return false;
}

// Characters are 16 pixels wide on a 640 pixel canvas: 24 of them take 384, leaving (640 - 384) /
// 2 = 128 on the left. The offset is added after centring, and an empty text starts at the middle,
// 320.
TEST(ScreenTexts, CentredTextsShiftByTheirOffset) {
  const std::string line24(24, 'A');
  EXPECT_EQ(tv::center_x(0, line24), 128);
  EXPECT_EQ(tv::center_x(-100, line24), 28);
  EXPECT_EQ(tv::center_x(0, ""), 320);
}

TEST(ScreenTexts, TheIntroShowsSevenCreditLines) {
  GameRun run;
  run.frames(1);
  const auto texts = tv::intro_texts(run.c());
  ASSERT_EQ(texts.size(), 7u);
  // Lines of one credit stand 16 apart, and a new credit starts 32 below the last line; the first
  // line is set off by 48.
  const double ys[] = {200, 248, 264, 296, 312, 344, 360};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].y, ys[i]);
    EXPECT_EQ(texts[i].x, tv::center_x(0, texts[i].text));
  }
  EXPECT_EQ(texts[1].text.rfind("A GAME BY ", 0), 0u);
  EXPECT_EQ(texts[2].text.rfind("PUZZLES BY ", 0), 0u);
  EXPECT_EQ(texts[3].text.rfind("MUSIC BY ", 0), 0u);
  EXPECT_EQ(std::count(texts[3].text.begin(), texts[3].text.end(), '/'), 2);
  EXPECT_EQ(std::count(texts[4].text.begin(), texts[4].text.end(), '/'), 2);
  EXPECT_EQ(texts[5].text.rfind("GRAPHICS BY ", 0), 0u);
  EXPECT_EQ(texts[6].text.rfind("AND ", 0), 0u);
  // Every character is one the text font has.
  for (const auto& t : texts)
    for (char ch : t.text) EXPECT_GE(run.game.font16.glyph_index(ch), 0) << t.text;
  EXPECT_TRUE(inked(run.world(), 0, 200, 640, 216));
}

// A record is moves, seconds and a flag, split by bars. 065 seconds reads 01:05, and 999 means no
// value: in the time alone it gives XX:XX, in both fields -EMPTY-, or -TUTORIAL- for puzzle 1.
TEST(ScreenTexts, IndexEntriesShowTheirRecords) {
  EXPECT_EQ(tv::index_entry_text("999|999|0", 1), "001 -TUTORIAL-");
  EXPECT_EQ(tv::index_entry_text("999|999|0", 2), "002 -EMPTY-");
  EXPECT_EQ(tv::index_entry_text("012|065|0", 3), "003  012 01:05");
  EXPECT_EQ(tv::index_entry_text("034|999|1", 170), "170  034 XX:XX");

  GameRun run;
  test::enter_index(run, 0);
  auto& c = run.c();
  c.mPuzzleList[3] = "012|065|0";
  c.mPuzzleList[4] = "010|050|1";
  const auto images = tv::index_images(c);
  // Entries without a record get no image, so just the two records set above count. The third
  // field picks the sprite: 0 gives done, 1 gives done_optimal.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].sprite, "done");
  // Four characters of 16 pixels past the entry's start, which is the second of the two spaces
  // after the number.
  EXPECT_EQ(images[0].x, 16 + 64);
  EXPECT_EQ(images[0].y, 272);
  EXPECT_EQ(images[1].sprite, "done_optimal");
  const auto texts = tv::index_texts(c);
  const auto* entry = find(texts, "003  012 01:05");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->y, 272);
  const auto* far = find(texts, "170 -EMPTY-");
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->x, 336);
  // Page tops are 400 apart, so this is 336 below the top of the page at 3200.
  EXPECT_EQ(far->y, 3536);
}

TEST(ScreenTexts, IndexHintsFollowTheScheme) {
  // The last line of each names the made puzzles' entries below the list, in the room
  // under the help (a pad's with its top face button, drawn like the select button).
  struct Case { int scheme; std::vector<std::string> lines; std::string select; std::string made; };
  const Case cases[] = {
      {0, {"PLEASE SELECT A PUZZLE!", "USE ARROW KEYS AND PAGE UP", "AND DOWN TO MOVE THE PAGE!"}, "",
       "KEYS D E M H C: NEW PUZZLES BELOW"},
      {5, {"PLEASE SELECT A PUZZLE!", "SWIPE UP AND DOWN", "TO MOVE THE PAGE!"}, "", "TAP BELOW FOR NEW PUZZLES!"},
      {1, {"PRESS   TO SELECT PUZZLE", "USE D-PAD AND     TO NAVIGATE!"}, "2", "PRESS   FOR NEW PUZZLES BELOW!"},
      {2, {"PRESS   TO SELECT PUZZLE"}, "a", "PRESS   FOR NEW PUZZLES BELOW!"},
      {3, {"PRESS   TO SELECT PUZZLE"}, "O", "PRESS   FOR NEW PUZZLES BELOW!"},
      {4, {"PRESS   TO SELECT PUZZLE"}, "c", "PRESS   FOR NEW PUZZLES BELOW!"},
      {-1, {}, "", ""},
  };
  GameRun run;
  run.frames(1);
  // The texts are built from the current state at each call, so changing the scheme needs no frame
  // in between.
  for (const auto& k : cases) {
    run.g().mController = k.scheme;
    const auto texts = tv::index_texts(run.c());
    ASSERT_NE(find(texts, "WELCOME TO TORVELO!"), nullptr);
    EXPECT_EQ(find(texts, "WELCOME TO TORVELO!")->scale, 1.5);
    for (const auto& l : k.lines) EXPECT_NE(find(texts, l), nullptr) << k.scheme << " " << l;
    // Under a pad the line for the made puzzles brings a button glyph as a second text; under keys
    // or touch it stands alone.
    const std::size_t made = k.made.empty() ? 0 : k.select.empty() ? 1 : 2;
    // Welcome line, help lines, 170 entries, three glyphs for a pad (select, < and >), then the
    // made puzzles' texts. Scheme 1 gives 1 + 2 + 170 + 3 + 2 = 178, scheme 0 gives 1 + 3 + 170 +
    // 0 + 1 = 175. Schemes 2 to 4 list one help line in the table, yet two are counted.
    EXPECT_EQ(texts.size(),
              1 + (k.scheme >= 1 && k.scheme <= 4 ? 2 : k.scheme == -1 ? 0 : 3) + 170 + (k.select.empty() ? 0 : 3) + made)
        << k.scheme;
    if (!k.made.empty()) {
      const auto* line = find(texts, k.made);
      ASSERT_NE(line, nullptr) << k.scheme;
      EXPECT_EQ(line->y, 176);  // below the help, above the first row of entries
    }
    if (!k.select.empty()) {
      const auto* s = find(texts, k.select);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->font, &run.game.font_buttons);
      EXPECT_EQ(s->x, 108);
      EXPECT_EQ(find(texts, "<")->x, 236);
      EXPECT_EQ(find(texts, ">")->x, 268);
    }
  }
}

TEST(ScreenTexts, ThePuzzleHudInBothLayouts) {
  GameRun run;
  run.frames(1);
  auto& c = run.c();
  c.mCurrentPuzzle = 7;
  c.mLimit = 12;
  c.mCurrentMoves = 14;
  c.mTime = 37;
  // 999 saved moves stand for no record.
  c.mSave_Moves = 999;
  c.mSettings = "1111";
  auto texts = tv::puzzle_texts(c);
  EXPECT_NE(find(texts, "PUZZLE 7"), nullptr);
  EXPECT_NE(find(texts, "MINIMAL 12"), nullptr);
  EXPECT_EQ(find(texts, "MOVE 14")->y, 176);
  EXPECT_EQ(find(texts, "TIME 00:37")->x, 32);
  EXPECT_EQ(find(texts, "NO RECORD")->y, 256);
  c.mSave_Moves = 12;
  c.mSave_Time = 65;
  texts = tv::puzzle_texts(c);
  EXPECT_NE(find(texts, "RECORD"), nullptr);
  EXPECT_EQ(find(texts, "MOVE 12")->y, 272);
  EXPECT_EQ(find(texts, "TIME 01:05")->y, 288);

  // The one-line layout needs both the last settings digit at 2 and scheme 5. It pads moves to
  // three digits, where the side panel writes them plain.
  c.mSettings = "1112";
  run.g().mController = 5;
  texts = tv::puzzle_texts(c);
  const auto* line = find(texts, "014 00:37   REC 012 01:05");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->x, 224);
  EXPECT_EQ(line->y, 368);
  // The saved time stays at 65, so the moves alone decide that there is no record.
  c.mSave_Moves = 999;
  EXPECT_NE(find(tv::puzzle_texts(c), "014 00:37   NO RECORD"), nullptr);

  // A pad left switched on under touch leaves the keyboard and pads with the side panel.
  for (int scheme : {0, 2}) {
    run.g().mController = scheme;
    texts = tv::puzzle_texts(c);
    EXPECT_EQ(find(texts, "014 00:37   NO RECORD"), nullptr) << scheme;
    ASSERT_NE(find(texts, "NO RECORD"), nullptr) << scheme;
    EXPECT_EQ(find(texts, "NO RECORD")->y, 256) << scheme;
  }
}

TEST(ScreenTexts, ButtonHelpByScheme) {
  struct Case { int scheme; const char *undo, *restart, *clear; };
  const Case cases[] = {{0, "!", "@", "%"}, {1, "1", "4", "("}, {2, "x", "y", "("},
                        {3, "U", "Y", "("}, {4, "s", "t", "("}};
  GameRun run;
  run.frames(1);
  for (const auto& k : cases) {
    run.g().mController = k.scheme;
    const auto texts = tv::puzzle_texts(run.c());
    // The runs of spaces leave room for the glyphs, which are separate texts at their own x.
    ASSERT_NE(find(texts, "  UNDO     RESTART               CLEAR"), nullptr);
    EXPECT_EQ(find(texts, k.undo)->x, 16);
    EXPECT_EQ(find(texts, k.restart)->x, 160);
    EXPECT_EQ(find(texts, k.clear)->x, 510);
    EXPECT_EQ(find(texts, k.clear)->y, 364);
  }
  run.g().mController = 5;
  EXPECT_EQ(find(tv::puzzle_texts(run.c()), "  UNDO     RESTART               CLEAR"), nullptr);
}

TEST(ScreenTexts, LaterPagesComeIntoViewOnlyAsTheyScroll) {
  GameRun run;
  test::enter_index(run, 0);
  run.frames(1);
  // Page 1 shows its first entry at (16, 208); page 2's first entry is out of view.
  EXPECT_TRUE(inked(run.world(), 16, 208, 64, 224));
  EXPECT_TRUE(inked(run.world(), 16, 48, 300, 72));  // the welcome line
  run.tap(rt::Key::PageDown);
  run.frames(12);
  // The pixel checks below hold only once the scroll has come to rest on page 2.
  ASSERT_EQ(run.world().view_y, 400);
  // World y 448 less the view's 400 is 48 on the canvas.
  EXPECT_TRUE(inked(run.world(), 16, 48, 64, 64));   // entry 11 at y 448
  // This strip lies right of entry 11's text and left of the second column at 336, so only the
  // welcome line, 19 characters at 24 pixels each, could ink it.
  EXPECT_FALSE(inked(run.world(), 300, 48, 330, 72));  // no welcome line here
}

TEST(ScreenTexts, TheQuitButtonFollowsTheIndexViewAndShowsTheBackKey) {
  GameRun run;
  run.frames(1);
  auto* q = run.world().first<tv::quit>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->x, 592);
  EXPECT_EQ(q->image_index, 0);  // intro
  test::enter_index(run, 0);
  // Fetched again because the pointer taken on the intro need not outlive the change of screen.
  q = run.world().first<tv::quit>();
  run.frames(1);
  EXPECT_EQ(q->image_index, 1);
  run.tap(rt::Key::PageDown);
  run.frames(12);
  // The button moves with view_y, which keeps it 16 pixels below the top of the view.
  EXPECT_EQ(q->y, 400 + 16);
  // The keyboard's back key glyph stands left of the button.
  EXPECT_TRUE(inked(run.world(), 576, 20, 592, 44));
}

TEST(ScreenTexts, TheVersionShowsForNinetyFrames) {
  GameRun run;
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::version>());
  // Frame 89 still has the text and frame 91 does not; the exact frame of its removal is left
  // open.
  run.frames(88);
  EXPECT_TRUE(run.world().exists<tv::version>());
  run.frames(2);
  EXPECT_FALSE(run.world().exists<tv::version>());
}

}  // namespace
