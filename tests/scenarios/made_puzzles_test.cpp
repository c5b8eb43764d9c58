// Made puzzles through the whole game, headless: the day's puzzle on a fixed date, a new
// one, one by its code typed or pasted (and codes that are not), the solve kept in its own
// file (a damaged one and one of a newer version too), the share line, the page address's
// puzzle, and the pad's and the pointer's ways to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "attempt/attempt_file.h"
#include "help/help_search.h"
#include "index/index_flow.h"
#include "index/swiper.h"
#include "made/code_entry.h"
#include "made/made_band.h"
#include "made/made_puzzle.h"
#include "maker/board.h"
#include "maker/daily.h"
#include "maker/maker.h"
#include "play/pieces.h"
#include "play/puzzle_file.h"
#include "play/solved.h"
#include "shell/screen_texts.h"
#include "state/text_format.h"
#include "support/temp_dir.h"

namespace {

using test::GameRun;

// 2027-01-04 is a Monday: its puzzle is of medium difficulty.
constexpr const char* kDay = "2027-01-04";
const maker::PuzzleCode kDaily = *maker::daily_code(2027, 1, 4);
const maker::PuzzleCode kHard = {1, maker::Difficulty::Hard, 5};  // A4CR-8JTB

rt::Platform dated(std::string fragment = "") {
  rt::Platform p;
  p.utc_today = [] { return std::optional<rt::CalendarDate>(rt::CalendarDate{2027, 1, 4}); };
  p.address_fragment = std::move(fragment);
  return p;
}

std::string file_text(GameRun& run, const char* name) {
  std::ifstream in(run.storage_folder() / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Frames until the puzzle screen has made its puzzle and laid it out; false if it never does.
bool wait_until_made(GameRun& run, int most = 2000) {
  for (int n = 0; n < most; ++n) {
    if (run.world().exists<tv::player>() && !tv::made_puzzle_making(run.world())) return true;
    run.frames(1);
  }
  return false;
}

void walk(GameRun& run, const std::string& moves) {
  for (char m : moves) {
    switch (std::tolower(static_cast<unsigned char>(m))) {
      case 'l': run.tap(rt::Key::Left); break;
      case 'r': run.tap(rt::Key::Right); break;
      case 'u': run.tap(rt::Key::Up); break;
      default: run.tap(rt::Key::Down); break;
    }
    run.frames(1);
  }
}

bool draws(tv::controller& c, const std::string& text) {
  const auto texts = tv::puzzle_texts(c);
  return std::any_of(texts.begin(), texts.end(), [&](const tv::ScreenText& t) { return t.text == text; });
}

void pad_walk(GameRun& run, const std::string& moves) {
  for (char m : moves) {
    const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(m)));
    test::pad_tap(run, 0, d == 'r' ? 11 : d == 'u' ? 12 : d == 'l' ? 13 : 14);
    run.frames(1);
  }
}

void type(GameRun& run, const std::string& keys) {
  for (char ch : keys) {
    const auto k = rt::key_from_name(std::string(1, static_cast<char>(std::tolower(ch))));
    ASSERT_TRUE(k) << ch;
    run.tap(*k);
  }
}

tv::code_entry& entry(GameRun& run) { return *run.world().first<tv::code_entry>(); }
tv::made_band& band(GameRun& run) { return *run.world().first<tv::made_band>(); }

TEST(MadePuzzles, TheDaysPuzzleIsMadeOnThePuzzleScreenAndPlaysAsAnyOther) {
  GameRun run(test::kFixturePuzzles, dated());
  test::enter_index(run, 0);
  run.tap(rt::Key::Down);  // the index's own current puzzle: 2
  ASSERT_EQ(run.c().mCurrentPuzzle, 2);
  run.tap(rt::Key::D);
  ASSERT_EQ(run.world().screen(), "puzzle");
  const auto& c = run.c();
  EXPECT_EQ(c.mCurrentPuzzle, tv::kMadePuzzle);
  EXPECT_EQ(c.mMade.code, "AEAA-KF2N");
  EXPECT_EQ(c.mMade.day, kDay);

  // While it is made: said on the screen, no board, no minimum, the clock waits.
  ASSERT_TRUE(tv::made_puzzle_making(run.world()));
  run.frames(5);
  EXPECT_FALSE(run.world().exists<tv::player>());
  EXPECT_EQ(run.c().timer[0], -1);
  EXPECT_TRUE(draws(run.c(), "2027-01-04"));
  EXPECT_FALSE(draws(run.c(), "MINIMAL -1"));

  ASSERT_TRUE(wait_until_made(run));
  const maker::MadePuzzle made = maker::make_puzzle(kDaily);
  std::vector<std::string> rows;
  for (std::string row : maker::board_to_rows(made.board)) {
    std::replace(row.begin(), row.end(), '#', 'X');
    rows.push_back(play::cleanup(row));
  }
  EXPECT_EQ(run.c().mMade.rows, rows);
  EXPECT_EQ(run.c().mLimit, made.moves);
  EXPECT_TRUE(draws(run.c(), "MINIMAL " + std::to_string(made.moves)));
  EXPECT_EQ(run.c().mTime, 0);
  run.frames(61);
  EXPECT_EQ(run.c().mTime, 1);  // the clock started with the board

  // The help reads the made rows as any puzzle's: its hint is the first move of a shortest
  // solution (it may differ from the maker's own).
  run.tap(rt::Key::F8);
  for (int i = 0; i < 600 && tv::help_state(run.world())["hint"].is_null(); ++i) run.frames(1);
  EXPECT_FALSE(tv::help_state(run.world())["hint"].is_null());
  EXPECT_EQ(run.c().mCurrentMoves, 0);

  // A move, its undo, a restart: as on any puzzle.
  walk(run, made.solution.substr(0, 1));
  EXPECT_EQ(run.c().mCurrentMoves, 1);
  run.tap(rt::Key::F1);
  EXPECT_EQ(run.c().mCurrentMoves, 0);
  walk(run, made.solution.substr(0, 2));
  run.tap(rt::Key::F2);
  EXPECT_EQ(run.c().mCurrentMoves, 0);
  EXPECT_TRUE(run.world().exists<tv::player>());

  // Back on the index its own current puzzle is the one it had.
  run.tap(rt::Key::F3);
  ASSERT_EQ(run.world().screen(), "index");
  EXPECT_EQ(run.c().mCurrentPuzzle, 2);
  // The same code again is played at once: it was made last.
  test::wait_until_at_rest(run);
  run.tap(rt::Key::D);
  ASSERT_EQ(run.world().screen(), "puzzle");
  EXPECT_FALSE(tv::made_puzzle_making(run.world()));
  EXPECT_TRUE(run.world().exists<tv::player>());
}

TEST(MadePuzzles, ASolveIsKeptInItsOwnFileAndItsLineSharedUnderTheBanner) {
  GameRun run(test::kFixturePuzzles, dated());
  test::enter_index(run, 0);
  const std::string records = file_text(run, "torvelo.sav");
  run.tap(rt::Key::D);
  ASSERT_TRUE(wait_until_made(run));
  const maker::MadePuzzle made = maker::make_puzzle(kDaily);
  run.frames(150);  // two seconds and a half on the clock
  walk(run, made.solution);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  const std::string record = "AEAA-KF2N " + std::to_string(made.moves) + " " + std::to_string(run.c().mTime) + " 1 " + kDay;
  EXPECT_EQ(file_text(run, "torvelo.made"), "torvelo-made 1\n" + record + "\n");
  EXPECT_EQ(file_text(run, "torvelo.sav"), records);  // the records file is not touched

  // Under the banner: the share key is on offer to a page, and passes the line on.
  EXPECT_EQ(run.world().platform().offered_keys, (std::vector<rt::Key>{rt::Key::Space, rt::Key::F4}));
  run.tap(rt::Key::F4);
  const std::string line = "Torvelo daily 2027-01-04: " + std::to_string(made.moves) + " moves (minimal " +
                           std::to_string(made.moves) + "), " + tv::get_time(run.c().mTime) + " \u2014 AEAA-KF2N";
  ASSERT_TRUE(run.world().platform().last_shared);
  EXPECT_EQ(run.world().platform().last_shared->text, line);
  EXPECT_EQ(run.world().platform().last_shared->fragment, "play=AEAA-KF2N");
  EXPECT_TRUE(run.world().exists<tv::solved>());  // the banner stays until confirmed

  // The index tells that the day's puzzle is solved, in its minimum, one day in a row.
  run.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "index");
  EXPECT_EQ(band(run).daily().solved, 2);
  EXPECT_EQ(band(run).daily().streak, 1);

  // Played again it shows its record; a restart of the game keeps what the run knows even
  // with the file gone.
  test::wait_until_at_rest(run);
  run.tap(rt::Key::D);
  ASSERT_TRUE(wait_until_made(run));
  EXPECT_EQ(run.c().mSave_Moves, made.moves);
  std::filesystem::remove(run.storage_folder() / "torvelo.made");
  run.tap(rt::Key::F3);
  test::wait_until_at_rest(run);
  run.tap(rt::Key::Escape);
  ASSERT_EQ(run.world().screen(), "intro");
  test::enter_index(run, 0);
  EXPECT_EQ(band(run).daily().solved, 2);
}

TEST(MadePuzzles, ClearingAMadePuzzlesRecordLeavesTheOthers) {
  GameRun run(test::kFixturePuzzles, dated());
  {
    std::ofstream(run.storage_folder() / "torvelo.made") << "torvelo-made 1\nA4CR-8JTB 51 72 1\nAEAA-KF2N 50 9 0\n";
  }
  test::enter_index(run, 0);
  run.tap(rt::Key::D);
  ASSERT_TRUE(wait_until_made(run));
  EXPECT_EQ(run.c().mSave_Moves, 50);
  EXPECT_EQ(run.c().mSave_Time, 9);
  run.tap(rt::Key::F5);
  EXPECT_EQ(run.c().mSave_Moves, 999);
  EXPECT_EQ(file_text(run, "torvelo.made"), "torvelo-made 1\nA4CR-8JTB 51 72 1\n");
}

TEST(MadePuzzles, ACodeTypedOrPastedAndTextsThatAreNoCode) {
  GameRun run(test::kFixturePuzzles, dated());
  test::enter_index(run, 0);
  run.tap(rt::Key::C);
  ASSERT_TRUE(tv::code_entry_open(run.world()));
  EXPECT_EQ(entry(run).typed(), "");  // the C that opened it is not typed
  run.frames(1);
  // A page's page buttons rest too; the key that plays the code tells a page to show the
  // typing larger.
  EXPECT_EQ(run.world().platform().offered_keys, std::vector<rt::Key>{rt::Key::Return});
  // While it is open the index's keys do nothing: no page turns, no restart.
  run.tap(rt::Key::PageDown);
  run.frames(20);
  EXPECT_EQ(run.world().view_y, 0);

  type(run, "A4CR8JTC");
  EXPECT_EQ(entry(run).message(), "CODE DOES NOT CHECK OUT");
  run.tap(rt::Key::Return);
  EXPECT_EQ(run.world().screen(), "index");
  run.tap(rt::Key::Backspace);
  type(run, "O");  // not a symbol of codes: told, and not taken
  EXPECT_EQ(entry(run).message(), "NO 0, 1, I, L, O IN CODES");
  EXPECT_EQ(entry(run).typed(), "A4CR8JT");

  // Pasted text is read as a code and nothing else.
  run.input().pasted = "../../torvelo.sav";
  run.frames(1);
  EXPECT_EQ(entry(run).message(), "NO 0, 1, I, L, O IN CODES");
  EXPECT_EQ(entry(run).typed(), "A4CR8JT");
  run.input().pasted = " a4cr-8jtb ";
  run.frames(1);
  EXPECT_EQ(entry(run).typed(), "A4CR8JTB");
  EXPECT_EQ(entry(run).message(), "HARD PUZZLE: OK TO PLAY");
  run.tap(rt::Key::Return);
  ASSERT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mMade.code, "A4CR-8JTB");
  EXPECT_EQ(run.c().mMade.day, "");
  EXPECT_TRUE(draws(run.c(), "A4CR-8JTB"));
  ASSERT_TRUE(wait_until_made(run));
  EXPECT_EQ(run.c().mLimit, maker::make_puzzle(kHard).moves);

  // Escape leaves the entry, and the index's keys work again.
  run.tap(rt::Key::F3);
  test::wait_until_at_rest(run);
  run.tap(rt::Key::C);
  run.tap(rt::Key::Escape);
  EXPECT_FALSE(tv::code_entry_open(run.world()));
  EXPECT_EQ(run.world().screen(), "index");
  run.frames(1);
  EXPECT_EQ(run.world().platform().offered_keys, (std::vector<rt::Key>{rt::Key::PageUp, rt::Key::PageDown}));
  run.tap(rt::Key::PageDown);
  test::wait_until_at_rest(run);
  EXPECT_EQ(run.world().view_y, 400);
}

TEST(MadePuzzles, TheDaysCodeTypedOnItsDayIsTheDaysPuzzle) {
  GameRun run(test::kFixturePuzzles, dated());
  test::enter_index(run, 0);
  run.tap(rt::Key::C);
  type(run, "AEAAKF2N");
  run.tap(rt::Key::Return);
  ASSERT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mMade.day, kDay);
}

TEST(MadePuzzles, ByPointer) {
  GameRun run(test::kFixturePuzzles, dated());
  test::enter_index(run, 5);
  // A tap on the band's CODE, then the keypad: A, DEL, PASTE with a code on the clipboard.
  run.click(560, 384);
  ASSERT_TRUE(tv::code_entry_open(run.world()));
  run.click(114 + 24, 172 + 20);  // A
  EXPECT_EQ(entry(run).typed(), "A");
  run.click(114 + 7 * 52 + 24, 260 + 20);  // DEL
  EXPECT_EQ(entry(run).typed(), "");
  run.click(200, 302);  // between two rows: nothing
  EXPECT_EQ(entry(run).typed(), "");
  // BACK, over the entry of puzzle 4: its release opens nothing beneath.
  run.click(300, 324);
  run.frames(2);
  EXPECT_FALSE(tv::code_entry_open(run.world()));
  EXPECT_EQ(run.world().screen(), "index");
  run.click(560, 384);
  ASSERT_TRUE(tv::code_entry_open(run.world()));
  run.headless().set_clipboard("A4CR-8JTB");
  run.click(114 + 60, 304 + 20);  // PASTE
  run.frames(1);
  EXPECT_EQ(entry(run).typed(), "A4CR8JTB");
  run.click(114 + 6 * 52 + 50, 304 + 20);  // OK, where its two columns meet
  ASSERT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mMade.code, "A4CR-8JTB");

  // A tap on EASY: a new easy puzzle.
  run.click(112 + 10, 352 + 10);  // the list button
  ASSERT_EQ(run.world().screen(), "index");
  test::wait_until_at_rest(run);
  run.click(270, 384);
  ASSERT_EQ(run.world().screen(), "puzzle");
  const maker::CodeReading easy = maker::read_code(run.c().mMade.code);
  ASSERT_EQ(easy.error, maker::CodeError::None);
  EXPECT_EQ(easy.code.difficulty, maker::Difficulty::Easy);
}

TEST(MadePuzzles, ByPad) {
  GameRun run(test::kFixturePuzzles, dated());
  test::enter_index(run, 2);
  run.tap(rt::Key::D);  // keys are not read under a pad's scheme
  EXPECT_EQ(run.world().screen(), "index");
  test::pad_tap(run, 0, 4);
  ASSERT_TRUE(band(run).focused());
  EXPECT_FALSE(run.world().exists<tv::swiper>());  // the index's cross rests meanwhile
  test::pad_tap(run, 0, 14);
  EXPECT_EQ(run.c().mCurrentPuzzle, 1);
  test::pad_tap(run, 0, 3);  // closes the highlight, and does not restart the game
  EXPECT_FALSE(band(run).focused());
  EXPECT_EQ(run.world().screen(), "index");
  // To CODE, then on the keypad: right to 3, down to B, press; down four times to the
  // bottom row's BACK, right to OK.
  test::pad_tap(run, 0, 4);
  for (int i = 0; i < 4; ++i) test::pad_tap(run, 0, 11);
  test::pad_tap(run, 0, 2);
  ASSERT_TRUE(tv::code_entry_open(run.world()));
  test::pad_tap(run, 0, 11);
  test::pad_tap(run, 0, 14);
  test::pad_tap(run, 0, 2);
  EXPECT_EQ(entry(run).typed(), "B");
  test::pad_tap(run, 0, 3);
  EXPECT_FALSE(tv::code_entry_open(run.world()));
  // The day's puzzle by the highlight, and the share under its banner by the same button.
  test::pad_tap(run, 0, 4);
  test::pad_tap(run, 0, 2);
  ASSERT_EQ(run.world().screen(), "puzzle");
  ASSERT_TRUE(wait_until_made(run));
  pad_walk(run, maker::make_puzzle(kDaily).solution);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_FALSE(run.world().platform().last_shared);
  test::pad_tap(run, 0, 4);
  EXPECT_TRUE(run.world().platform().last_shared);
}

TEST(MadePuzzles, ANewPuzzlesCodeComesFromTheGamesSeed) {
  auto code_after_new = [](std::uint64_t seed) {
    GameRun run(test::kFixturePuzzles, dated(), seed);
    test::enter_index(run, 0);
    run.tap(rt::Key::H);
    return run.c().mMade.code;
  };
  const std::string once = code_after_new(7);
  EXPECT_EQ(code_after_new(7), once);
  EXPECT_NE(code_after_new(8), once);
  EXPECT_EQ(maker::read_code(once).code.difficulty, maker::Difficulty::Hard);
}

TEST(MadePuzzles, WithoutADateThereIsNoDaysPuzzle) {
  GameRun run;
  test::enter_index(run, 0);
  EXPECT_FALSE(band(run).daily().dated);
  run.tap(rt::Key::D);
  EXPECT_EQ(run.world().screen(), "index");
  run.click(40, 384);  // where DAILY would stand
  EXPECT_EQ(run.world().screen(), "index");
}

TEST(MadePuzzles, ADamagedFileIsReadAsFarAsItIsSound) {
  GameRun run(test::kFixturePuzzles, dated());
  {
    std::ofstream(run.storage_folder() / "torvelo.made", std::ios::binary)
        << "\x01\x02 not ours\nA4CR-8JTB 51 72 1\nAEAA-KF2N 99 99\n";
  }
  test::enter_index(run, 0);
  EXPECT_EQ(band(run).daily().solved, 0);  // the day's line is cut short
  run.tap(rt::Key::D);
  ASSERT_TRUE(wait_until_made(run));
  walk(run, maker::make_puzzle(kDaily).solution);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  const std::string text = file_text(run, "torvelo.made");
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "torvelo-made 1\n");
  EXPECT_NE(text.find("\nA4CR-8JTB 51 72 1\n"), std::string::npos);
  EXPECT_NE(text.find("\nAEAA-KF2N "), std::string::npos);
  EXPECT_EQ(text.find("not ours"), std::string::npos);
}

TEST(MadePuzzles, AFileOfANewerVersionIsLeftAsItIs) {
  GameRun run(test::kFixturePuzzles, dated());
  const std::string newer = "torvelo-made 2\nsomething we cannot read\n";
  {
    std::ofstream(run.storage_folder() / "torvelo.made", std::ios::binary) << newer;
  }
  std::string warned;
  run.world().platform().error_sink = [&](std::string_view line) { warned = line; };
  test::enter_index(run, 0);
  run.tap(rt::Key::D);
  ASSERT_TRUE(wait_until_made(run));
  walk(run, maker::make_puzzle(kDaily).solution);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_EQ(file_text(run, "torvelo.made"), newer);
  EXPECT_NE(warned.find("newer version"), std::string::npos);
  run.tap(rt::Key::Space);
  EXPECT_EQ(band(run).daily().solved, 2);  // kept for the run
}

TEST(MadePuzzles, ThePageAddressesPuzzleComesStraightAfterTheIntro) {
  GameRun run(test::kFixturePuzzles, dated("play=a4cr8jtb"));
  run.frames(31);
  run.tap(rt::Key::Return);
  ASSERT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mMade.code, "A4CR-8JTB");
  // Once a run: back on the index it stays there, and after a restart too.
  run.tap(rt::Key::F3);
  EXPECT_EQ(run.world().screen(), "index");
  EXPECT_EQ(run.c().mCurrentPuzzle, 1);
  test::wait_until_at_rest(run);
  run.tap(rt::Key::Escape);
  test::enter_index(run, 0);
  EXPECT_EQ(run.world().screen(), "index");

  for (const char* fragment : {"play=A4CR8JTC", "play=", "other=A4CR8JTB", "play=A4CR8JTB/../x"}) {
    GameRun other(test::kFixturePuzzles, dated(fragment));
    other.frames(31);
    other.tap(rt::Key::Return);
    EXPECT_EQ(other.world().screen(), "index") << fragment;
  }
}

TEST(MadePuzzles, LeavingWhileItIsMadeStopsTheMaking) {
  GameRun run(test::kFixturePuzzles, dated());
  test::enter_index(run, 0);
  run.tap(rt::Key::H);
  ASSERT_TRUE(tv::made_puzzle_making(run.world()));
  run.tap(rt::Key::F2);  // a restart while it is made changes nothing
  EXPECT_TRUE(tv::made_puzzle_making(run.world()));
  EXPECT_FALSE(run.world().exists<tv::player>());
  run.tap(rt::Key::F8);
  run.tap(rt::Key::F3);
  ASSERT_EQ(run.world().screen(), "index");
  EXPECT_FALSE(run.world().exists<tv::made_puzzle>());
  EXPECT_EQ(run.c().mMade.limit, -1);
}

// A made puzzle's attempt is not kept, and the attempt kept of a puzzle of the set waits
// through it: the next start brings that one back on its own puzzle.
TEST(MadePuzzles, TheKeptAttemptOfAPuzzleOfTheSetWaitsThroughAMadeOne) {
  test::TempDir storage;
  std::string kept;
  {
    GameRun run(test::kFixturePuzzles, storage.path(), dated());
    run.open_puzzle(2, 0);
    walk(run, "r");
    run.world().writer().flush();
    kept = file_text(run, tv::kAttemptFile);
    ASSERT_FALSE(kept.empty());
  }
  {
    GameRun run(test::kFixturePuzzles, storage.path(), dated());
    test::enter_index(run, 0);
    run.tap(rt::Key::D);
    ASSERT_TRUE(wait_until_made(run));
    walk(run, maker::make_puzzle(kDaily).solution.substr(0, 3));
    ASSERT_EQ(run.c().mCurrentMoves, 3);
    run.world().suspend();
    EXPECT_EQ(file_text(run, tv::kAttemptFile), kept);
  }
  GameRun run(test::kFixturePuzzles, storage.path(), dated());
  run.open_puzzle(2, 0);
  EXPECT_EQ(run.c().mCurrentMoves, 1);
}

}  // namespace
