// The command bar, the clear-record button, the virtual gamepad and the intro's demo pad:
// where they stand by scheme and setting, and what pressing them does.
#include <gtest/gtest.h>

#include "input/touch_buttons.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "shell/commands.h"
#include "index/index_flow.h"
#include "support/game_run.h"

namespace {

using test::GameRun;

// Puzzle 2 of the fixture under a scheme, with the settings string and puzzle 2's record
// given as the files would have them.
void open_with(GameRun& run, int scheme, const std::string& settings, const std::string& record,
               int n = 2) {
  run.frames(31);
  run.g().mController = scheme;
  run.c().mSettings = settings;
  run.c().mPuzzleList[n] = record;
  run.c().mCurrentPuzzle = n;
  run.world().goto_screen("puzzle");
  run.frames(1);
  ASSERT_EQ(run.world().screen(), "puzzle");
}

template <class Kind>
std::vector<std::pair<double, double>> places(GameRun& run) {
  std::vector<std::pair<double, double>> out;
  for (Kind* k : run.world().each<Kind>()) out.emplace_back(k->x, k->y);
  return out;
}

using Places = std::vector<std::pair<double, double>>;

void expect_pad_shown(GameRun& run, bool shown) {
  if (!shown) {
    EXPECT_EQ(run.world().count<tv::up>() + run.world().count<tv::down>() +
                  run.world().count<tv::left>() + run.world().count<tv::right>(), 0);
    return;
  }
  EXPECT_EQ(places<tv::up>(run), (Places{{48, 176}}));
  EXPECT_EQ(places<tv::down>(run), (Places{{48, 240}}));
  EXPECT_EQ(places<tv::left>(run), (Places{{16, 208}}));
  EXPECT_EQ(places<tv::right>(run), (Places{{80, 208}}));
}

TEST(TouchButtons, LayoutBySchemeSettingAndRecord) {
  struct Case {
    int scheme;
    const char* settings;
    const char* record;
    bool bar, pad;
    Places cross;
    const char* stored;  // the settings string afterwards
  };
  const Case cases[] = {
      {5, "1111", "012|065|0", true, false, {{128, 255}}, "1111"},
      {5, "1112", "012|065|0", true, true, {{400, 368}}, "1112"},
      {5, "1112", "999|999|0", true, true, {}, "1112"},
      {5, "1111", "999|999|0", true, false, {}, "1111"},
      // Under the keyboard and the pads the setting is switched off, and stays so.
      {0, "1112", "012|065|0", false, false, {}, "1111"},
      {2, "0112", "012|065|0", false, false, {}, "0111"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("scheme ") + std::to_string(k.scheme) + " " + k.settings + " " + k.record);
    GameRun run;
    open_with(run, k.scheme, k.settings, k.record);
    if (k.bar) {
      EXPECT_EQ(places<tv::undo>(run), (Places{{16, 352}}));
      EXPECT_EQ(places<tv::restart>(run), (Places{{64, 352}}));
      EXPECT_EQ(places<tv::index>(run), (Places{{112, 352}}));
      EXPECT_EQ(places<tv::gamepad>(run), (Places{{160, 352}}));
    } else {
      EXPECT_EQ(run.world().count<tv::undo>() + run.world().count<tv::restart>() +
                    run.world().count<tv::index>() + run.world().count<tv::gamepad>(), 0);
    }
    expect_pad_shown(run, k.pad);
    EXPECT_EQ(places<tv::redcross>(run), k.cross);
    EXPECT_EQ(run.c().mSettings, k.stored);
    if (k.scheme != 5) {
      EXPECT_EQ(run.storage().read_text("torvelo.ini").value_or("").substr(0, 4), k.stored);
    }
  }
}

TEST(TouchButtons, TheGamepadButtonTogglesThePadAndMovesTheClearRecordButton) {
  GameRun run;
  open_with(run, 5, "1111", "012|065|0");
  run.click(170, 360);
  EXPECT_EQ(run.c().mSettings, "1112");
  EXPECT_EQ(run.storage().read_text("torvelo.ini").value_or("").substr(0, 4), "1112");
  expect_pad_shown(run, true);
  EXPECT_EQ(places<tv::redcross>(run), (Places{{400, 368}}));
  run.click(170, 360);
  EXPECT_EQ(run.c().mSettings, "1111");
  expect_pad_shown(run, false);
  EXPECT_EQ(places<tv::redcross>(run), (Places{{128, 255}}));
}

TEST(TouchButtons, ShowingThePadAgainMovesThePiecesAndMakesNoSecondSet) {
  GameRun run;
  open_with(run, 5, "1112", "999|999|0");
  run.world().first<tv::left>()->x = 300;
  tv::show_gamepad(run.c());
  expect_pad_shown(run, true);
}

TEST(TouchButtons, AnAlteredSettingLeavesThePadAloneAndTheNextToggleTurnsItOff) {
  GameRun run;
  open_with(run, 5, "1113", "012|065|0");
  expect_pad_shown(run, false);
  EXPECT_EQ(places<tv::redcross>(run), (Places{{400, 368}}));
  run.click(170, 360);
  EXPECT_EQ(run.c().mSettings, "1111");
  EXPECT_EQ(places<tv::redcross>(run), (Places{{128, 255}}));
}

TEST(TouchButtons, CommandBarPressesUndoRestartAndLeave) {
  GameRun run;
  open_with(run, 5, "1111", "999|999|0");
  auto& c = run.c();
  run.tap(rt::Key::Right);
  run.tap(rt::Key::Right);
  ASSERT_EQ(c.mCurrentMoves, 2);
  run.click(20, 360);  // undo
  EXPECT_EQ(c.mCurrentMoves, 1);
  run.click(70, 360);  // restart
  EXPECT_EQ(c.mCurrentMoves, 0);
  EXPECT_EQ(run.world().first<tv::player>()->x, 271);
  run.click(120, 360);  // index
  EXPECT_EQ(run.world().screen(), "index");
}

TEST(TouchButtons, TheArrowPiecesMoveTheFigure) {
  GameRun run;
  open_with(run, 5, "1112", "999|999|0");
  tv::player& p = *run.world().first<tv::player>();
  run.click(90, 220);  // right
  EXPECT_EQ(p.x, 271 + 48);
  run.click(60, 250);  // down
  EXPECT_EQ(p.y, 152 + 48);
  run.click(20, 220);  // left
  EXPECT_EQ(p.x, 271);
  run.click(60, 190);  // up
  EXPECT_EQ(p.y, 152);
  EXPECT_EQ(run.c().mCurrentMoves, 4);
}

TEST(TouchButtons, ClearingTheRecordRemovesItsButtonUntilTheNextRecord) {
  GameRun run;
  open_with(run, 5, "1111", "012|065|0");
  run.click(140, 265);
  EXPECT_EQ(run.c().mSave_Moves, 999);
  EXPECT_EQ(run.c().mPuzzleList[2], "999|999|0");
  EXPECT_FALSE(run.world().exists<tv::redcross>());
  // The toggle lays the layout out again and must not bring a button for a cleared record.
  run.click(170, 360);
  EXPECT_FALSE(run.world().exists<tv::redcross>());
}

// The cross stands beside the record's figures in both layouts: a tap on the figures must
// leave the record, a tap on the cross clears it.
TEST(TouchButtons, OnlyTheCrossItselfClearsTheRecordNotTheFiguresBesideIt) {
  struct Case { const char* settings; double x, y; bool clears; };
  const Case cases[] = {
      {"1111", 150, 280, false},  // "12" of "MOVE 012" under the heading
      {"1111", 136, 263, true},
      {"1112", 424, 376, false},  // "R" of "REC 012"
      {"1112", 408, 376, true},
  };
  for (const Case& k : cases) {
    GameRun run;
    open_with(run, 5, k.settings, "012|065|0");
    run.click(k.x, k.y);
    EXPECT_EQ(run.c().mPuzzleList[2], k.clears ? "999|999|0" : "012|065|0") << k.x << "," << k.y;
  }
}

TEST(TouchButtons, TheBannerTakesUndoRestartAndIndexAndLeavesTheRest) {
  GameRun run;
  open_with(run, 5, "1112", "012|065|0", 1);
  run.tap(rt::Key::Right);  // the solving push
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_FALSE(run.world().exists<tv::undo>());
  EXPECT_FALSE(run.world().exists<tv::restart>());
  EXPECT_FALSE(run.world().exists<tv::index>());
  EXPECT_TRUE(run.world().exists<tv::gamepad>());
  EXPECT_TRUE(run.world().exists<tv::redcross>());
  expect_pad_shown(run, true);
}

TEST(TouchButtons, TheDemoPadAndItsArea) {
  GameRun run;
  run.frames(1);
  rt::World& w = run.world();
  tv::show_gamepad_demo(w, 1);
  EXPECT_EQ(places<tv::up_demo>(run), (Places{{560, 256}}));
  EXPECT_EQ(places<tv::down_demo>(run), (Places{{560, 320}}));
  EXPECT_EQ(places<tv::left_demo>(run), (Places{{528, 288}}));
  EXPECT_EQ(places<tv::right_demo>(run), (Places{{592, 288}}));
  tv::show_gamepad_demo(w, 1);
  EXPECT_EQ(w.count<tv::up_demo>(), 2);  // made without looking for a pad already up
  tv::show_gamepad_demo(w, 0);
  EXPECT_EQ(w.count<tv::up_demo>() + w.count<tv::down_demo>() + w.count<tv::left_demo>() +
                w.count<tv::right_demo>(), 0);

  struct Case { double x, y; int inside; };
  const Case cases[] = {{500, 230, 1}, {100, 100, 0}, {496, 224, 1}, {495, 300, 0}, {600, 223, 0}, {639, 399, 1}};
  for (const Case& k : cases) {
    run.input().pointer_x = k.x;
    run.input().pointer_y = k.y;
    run.frames(1);
    EXPECT_EQ(tv::in_virtual_area(w), k.inside) << k.x << "," << k.y;
  }
}

// The index's page buttons name their pad buttons under the pad schemes: "7"/"8" on the
// numbered pad, "<"/">" on the others, nothing under the keyboard or touch. The glyph's
// corner stands 13 pixels left of the button's right edge and 13 above its top.
TEST(TouchButtons, PageButtonsShowThePadGlyphOfTheScheme) {
  GameRun run;
  test::enter_index(run, 5);
  ASSERT_TRUE(run.world().exists<tv::up>());
  ASSERT_TRUE(run.world().exists<tv::down>());
  struct Box { int x0, y0, x1, y1; };
  // Where a 16 by 24 glyph may ink for each button, its corner at (624 - 13, y - 13).
  const Box boxes[] = {{611, 147, 627, 171}, {611, 211, 627, 235}};
  // The pixels of the glyph's box above and right of the button: the glyph alone inks there.
  auto grab = [&](int scheme, const Box& b) {
    run.g().mController = scheme;
    run.frames(1);
    std::vector<std::uint8_t> out;
    const rt::Image& px = run.world().canvas().pixels();
    for (int y = b.y0 - 4; y < b.y1 + 4; ++y)
      for (int x = b.x0 - 4; x < b.x1 + 4; ++x) out.insert(out.end(), px.at(x, y), px.at(x, y) + 3);
    return out;
  };
  // The box of the pixels that differ between two schemes, in view pixels.
  auto changed = [&](int a, int b, const Box& at) {
    const auto pa = grab(a, at), pb = grab(b, at);
    const int w = at.x1 - at.x0 + 8;
    Box d{1000, 1000, -1, -1};
    for (std::size_t i = 0; i < pa.size(); i += 3) {
      if (std::equal(pa.begin() + i, pa.begin() + i + 3, pb.begin() + i)) continue;
      const int x = at.x0 - 4 + static_cast<int>(i / 3) % w, y = at.y0 - 4 + static_cast<int>(i / 3) / w;
      d = {std::min(d.x0, x), std::min(d.y0, y), std::max(d.x1, x + 1), std::max(d.y1, y + 1)};
    }
    return d;
  };
  for (const Box& at : boxes) {
    SCOPED_TRACE("button at y " + std::to_string(at.y0 + 13));
    EXPECT_EQ(grab(0, at), grab(5, at));  // no glyph under the keyboard or touch
    for (int pad : {1, 2, 3, 4}) {
      const Box d = changed(5, pad, at);
      ASSERT_LE(d.x0, d.x1) << "no glyph under scheme " << pad;
      EXPECT_GE(d.x0, at.x0) << pad;
      EXPECT_GE(d.y0, at.y0) << pad;
      EXPECT_LE(d.x1, at.x1) << pad;
      EXPECT_LE(d.y1, at.y1) << pad;
    }
    EXPECT_NE(grab(1, at), grab(2, at));  // "7" or "8" is not the arrow
    EXPECT_EQ(grab(2, at), grab(3, at));
    EXPECT_EQ(grab(2, at), grab(4, at));
  }
}

}  // namespace
