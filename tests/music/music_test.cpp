// Which track each screen plays, the music switch and its setting, and the button.
#include <gtest/gtest.h>

#include <set>

#include "index/index_flow.h"
#include "music/music.h"
#include "play/solved.h"

namespace {

using test::GameRun;

// Silence reads as "(none)", so a test can compare it like a track name.
std::string track(GameRun& run) { return run.world().audio().current_track().value_or("(none)"); }

tv::music& button(GameRun& run) {
  tv::music* b = run.world().first<tv::music>();
  EXPECT_NE(b, nullptr);
  return *b;
}

void write_settings(GameRun& run, const std::string& line) { run.storage().write_lines("torvelo.ini", {line}); }

// This reads the stored file rather than mSettings, so it shows what was really saved. A missing
// or empty file gives "", which equals none of the settings compared here.
std::string settings_file(GameRun& run) {
  const auto lines = run.storage().read_lines("torvelo.ini");
  return lines && !lines->empty() ? lines->front() : "";
}

// Whether anything white is drawn in the box (view pixels).
bool inked(const rt::World& w, int x0, int y0, int x1, int y1) {
  const rt::Image& px = w.canvas().pixels();
  // The right and bottom edges are left out. The hint box used below ends at x 544, where the
  // button begins, so the button's own pixels are not counted.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (px.at(x, y)[0] > 200 && px.at(x, y)[1] > 200 && px.at(x, y)[2] > 200) return true;
  return false;
}

// Named keys are read only once a scheme that has them is chosen: the keyboard's here.
void to_puzzle(GameRun& run, int n = 2) {
  // Only a negative scheme is replaced; one that a test has already chosen stays.
  if (run.g().mController < 0) run.g().mController = 0;
  run.c().mCurrentPuzzle = n;
  run.world().goto_screen("puzzle");
  run.frames(1);
  ASSERT_EQ(run.world().screen(), "puzzle");
}

TEST(Music, EachScreenPlaysItsTrackAtFullVolumeWithTheButtonOn) {
  GameRun run;
  run.frames(1);
  EXPECT_EQ(track(run), "welcome");
  EXPECT_EQ(run.world().audio().current_volume(), 1.0);
  EXPECT_EQ(button(run).x, 544);
  EXPECT_EQ(button(run).y, 16);
  EXPECT_EQ(button(run).image_index, 1);
  test::enter_index(run, 0);
  EXPECT_EQ(track(run), "bonfire");
  // The button of the screen just left must be gone, or button() could return the wrong one.
  EXPECT_EQ(run.world().count<tv::music>(), 1);
  to_puzzle(run);
  // A puzzle's track is drawn at random, so the test reads back the number chosen and looks up its
  // name. Numbers run from 1 to 5.
  const int chosen = run.c().mLastMusic;
  ASSERT_GE(chosen, 1);
  ASSERT_LE(chosen, 5);
  EXPECT_EQ(track(run), tv::kMusicTracks[chosen]);
  EXPECT_EQ(button(run).image_index, 1);
}

TEST(Music, EveryPuzzleStartPicksAnyOfTheFiveTracks) {
  std::set<std::string> heard;
  // Each seed gives a fresh run and one puzzle start. Comparing whole sets then fails both on a
  // track that never came up and on one outside the five.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    GameRun run(test::kFixturePuzzles, {}, seed);
    run.frames(31);
    to_puzzle(run);
    heard.insert(track(run));
  }
  EXPECT_EQ(heard, (std::set<std::string>{"welcome", "bonfire", "shifter", "wingsofdeath", "futbol"}));
}

TEST(Music, AScreenWithItsMusicOffIsSilentAndShowsTheButtonOff) {
  struct Case { const char* settings; const char* screen; };
  // Each screen has its own digit, counted from the left: intro, index, puzzle. A 0 there turns
  // that screen's music off.
  const Case cases[] = {{"0111", "intro"}, {"1011", "index"}, {"1101", "puzzle"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.settings);
    GameRun run;
    write_settings(run, k.settings);
    // The settings are written before the restart so that the restarted game starts from them.
    run.world().restart_game();
    run.frames(31);
    // The restart already leads to the intro, so only the other two screens have to be opened.
    if (std::string(k.screen) != "intro") {
      run.world().goto_screen(k.screen);
      run.frames(1);
    }
    EXPECT_EQ(track(run), "(none)");
    EXPECT_EQ(button(run).image_index, 0);
  }
}

TEST(Music, SwitchingOnInAPuzzleTakesTheNextTrackInTurn) {
  GameRun run;
  run.frames(31);
  to_puzzle(run);
  // Overwriting the random choice with the highest number forces the wrap from 5 to 1 to be
  // tested.
  run.c().mLastMusic = 5;
  run.tap(rt::Key::F6);
  EXPECT_EQ(track(run), "(none)");
  EXPECT_EQ(button(run).image_index, 0);
  EXPECT_EQ(run.c().mSettings, "1101");
  run.tap(rt::Key::F6);
  EXPECT_EQ(track(run), "welcome");  // after 5 comes 1
  EXPECT_EQ(run.c().mLastMusic, 1);
  EXPECT_EQ(button(run).image_index, 1);
  EXPECT_EQ(run.c().mSettings, "1111");
  // Switching off does not advance the number: off keeps 1, and on again moves it to 2, "bonfire".
  run.tap(rt::Key::F6);
  run.tap(rt::Key::F6);
  EXPECT_EQ(track(run), "bonfire");
}

TEST(Music, APuzzleEnteredWithMusicOffResumesAfterTheLastTrackChosen) {
  GameRun run;
  run.frames(31);
  to_puzzle(run);
  const int first = run.c().mLastMusic;
  run.tap(rt::Key::F6);  // puzzle music off
  // Entering a puzzle normally draws a new track. With the switch off nothing is drawn, so the
  // earlier number must survive the change of puzzle.
  to_puzzle(run, 3);
  EXPECT_EQ(track(run), "(none)");
  EXPECT_EQ(run.c().mLastMusic, first);
  run.tap(rt::Key::F6);
  // The step wraps within 1 to 5: 3 gives 4, and 5 gives 1.
  EXPECT_EQ(run.c().mLastMusic, first % 5 + 1);
  EXPECT_EQ(track(run), tv::kMusicTracks[first % 5 + 1]);

  // With no track chosen yet in this run, switching on picks one at random.
  GameRun fresh;
  write_settings(fresh, "1101");
  fresh.world().restart_game();
  fresh.frames(31);
  to_puzzle(fresh);
  // Here -1 means that no track has been chosen. The step used above would turn it into 0, outside
  // 1 to 5, so this case needs a random pick of its own.
  EXPECT_EQ(fresh.c().mLastMusic, -1);
  fresh.tap(rt::Key::F6);
  EXPECT_GE(fresh.c().mLastMusic, 1);
  EXPECT_LE(fresh.c().mLastMusic, 5);
  EXPECT_EQ(track(fresh), tv::kMusicTracks[fresh.c().mLastMusic]);
}

TEST(Music, TheSwitchChangesOnlyItsScreensDigitAndSavesAtOnce) {
  GameRun run;
  // The last digit is 2 so that a switch which rewrote the whole setting with 0s and 1s would be
  // noticed.
  write_settings(run, "1112");
  run.world().restart_game();
  test::enter_index(run, 0);
  run.tap(rt::Key::F6);
  EXPECT_EQ(run.c().mSettings, "1012");
  // The file is checked straight after the tap, with no change of screen between, because the save
  // must not wait for one.
  EXPECT_EQ(settings_file(run), "1012");
  EXPECT_EQ(track(run), "(none)");
  run.tap(rt::Key::F6);
  EXPECT_EQ(settings_file(run), "1112");
  EXPECT_EQ(track(run), "bonfire");
}

TEST(Music, PadButtonSixAndTheButtonSwitchTooAndThePressGoesNoFurther) {
  GameRun run;
  run.frames(31);
  run.click(560, 30);  // on the intro a press elsewhere would open the index
  EXPECT_EQ(run.world().screen(), "intro");
  // The scheme is still negative: the press on the button neither opened the index nor chose a
  // scheme.
  EXPECT_EQ(run.g().mController, -2);
  EXPECT_EQ(run.c().mSettings, "0111");
  EXPECT_EQ(track(run), "(none)");
  test::connect_pad(run, 0, "Xbox 360 Controller");
  test::pad_tap(run, 0, 6);
  EXPECT_EQ(run.c().mSettings, "1111");
  EXPECT_EQ(track(run), "welcome");
}

TEST(Music, WhileTheBannerShowsNeitherKeyNorButtonChangesAnything) {
  GameRun run;
  run.frames(31);
  to_puzzle(run, 1);
  run.tap(rt::Key::Right);  // the one push that solves it
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  // The puzzle's track is random, so its name is kept to compare with afterwards.
  const std::string playing = track(run);
  run.tap(rt::Key::F6);
  run.click(560, 30);
  EXPECT_EQ(run.world().screen(), "puzzle");
  EXPECT_TRUE(run.world().exists<tv::solved>());
  EXPECT_EQ(run.c().mSettings, "1111");
  EXPECT_EQ(settings_file(run), "1111");
  EXPECT_EQ(track(run), playing);
  EXPECT_EQ(button(run).image_index, 1);
}

TEST(Music, TheButtonStaysOnScreenAsTheIndexScrollsAndShowsItsHintByScheme) {
  GameRun run;
  test::enter_index(run, 0);
  run.tap(rt::Key::PageDown);
  run.frames(12);
  ASSERT_EQ(run.world().view_y, 400);
  // The button's y is a position in the world, so it has to grow with the view: 400 + 16 = 416. dY
  // keeps the distance from the top of the view.
  EXPECT_EQ(button(run).y, 400 + 16);
  EXPECT_EQ(button(run).dY, 16);
  EXPECT_TRUE(inked(run.world(), 528, 20, 544, 36));  // "^", the F6 key

  struct Case { int scheme; bool hint; };
  // The scheme is changed while the index stays open, and one frame must be enough to show or
  // remove the hint.
  for (const Case k : {Case{-2, false}, Case{2, true}, Case{5, false}}) {
    SCOPED_TRACE(k.scheme);
    run.g().mController = k.scheme;
    run.frames(1);
    EXPECT_EQ(inked(run.world(), 528, 20, 544, 36), k.hint);
  }
}

}  // namespace
