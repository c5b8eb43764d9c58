// The replay tool: scripts, errors, dumps and shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/replay/replay.h"
#include "maker/daily.h"
#include "maker/maker.h"
#include "runtime/image.h"
#include "support/temp_dir.h"

namespace {

TEST(ReplayScript, ABadLineIsNamedAndNothingRuns) {
  struct Case { const char* script; int line; const char* says; };
  const Case cases[] = {
      {"frames 2\nkey enter down\n", 2, "unknown key"},
      {"# comment\n\nframes 0\n", 3, "frames"},
      {"pad 16 connect X\n", 1, "slot"},
      {"pad 0 button 15 tap\n", 1, "button"},
      {"pad 0 axis x 1.5\n", 1, "axis"},
      {"pointer 10\n", 1, "pointer"},
      {"jump\n", 1, "unknown command"},
      {"frames 1\nclose now\n", 2, "close"},
      {"frames 1\npaste   # nothing to paste\n", 2, "paste needs a text"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.script);
    // The result holds either an error or the command list, never both, so a script with one bad
    // line yields no commands to run, even when the lines before it are good.
    auto parsed = replay::parse_script(in);
    auto* error = std::get_if<replay::ScriptError>(&parsed);
    // Ends the whole test on a null pointer, because the two checks below dereference it.
    ASSERT_NE(error, nullptr) << c.script;
    EXPECT_EQ(error->line, c.line) << c.script;
    EXPECT_NE(error->message.find(c.says), std::string::npos) << error->message;
  }
}

TEST(ReplayScript, ReadsEveryCommandAndThePadDescriptionAsWritten) {
  std::istringstream in(
      "frames 3  # three\nkey f7 tap\npad 2 connect Some Pad  Name\npad 2 button 2 down\n"
      "pad 2 axis y -0.5\npointer 10 20\npointer tap\nclick 5 6\ndump out.json\nshot out.png\nclose\n");
  auto parsed = replay::parse_script(in);
  auto* commands = std::get_if<std::vector<replay::Command>>(&parsed);
  ASSERT_NE(commands, nullptr);
  // Eleven lines give eleven commands in script order, so the indexes below are line numbers less
  // one: [2] is the pad's connect line and [4] its axis line.
  ASSERT_EQ(commands->size(), 11u);
  EXPECT_EQ((*commands)[10].type, replay::Command::Type::Close);
  EXPECT_EQ((*commands)[0].count, 3);
  // The two blanks inside the description survive, so the rest of the line is taken as it stands
  // and not split into words and joined again.
  EXPECT_EQ((*commands)[2].text, "Some Pad  Name");
  EXPECT_DOUBLE_EQ((*commands)[4].value, -0.5);
}

TEST(ReplayTool, RunsAScriptAndWritesDumpAndShot) {
  test::TempDir dir;
  const auto dump = (dir.path() / "state.json").string();
  const auto shot = (dir.path() / "frame.png").string();
  // A tap takes no frame of its own: 31 and 1 make the 32 the dump reports. The single frame after
  // F7 is enough for the switch to fullscreen to show.
  std::istringstream script("frames 31\nkey f7 tap\nframes 1\ndump " + dump + "\nshot " + shot + "\n");
  std::ostringstream err;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool reads it. The level needs one push to the right, matching its limit of 1.
  std::ofstream(dir.path() / "Torvelo.txt") << "#####\n#@$.#\n#####\nTitle: Level 1\nLimit: 1\n";
  // With "-" as the script argument, the tool reads its commands from the stream passed in as the
  // third parameter.
  const int status = replay::replay_main({"--assets", dir.path().string(), "--storage",
                                          (dir.path() / "store").string(), "-"},
                                         TORVELO_BINARY_DIR "/torvelo-replay", script, err);
  ASSERT_EQ(status, 0) << err.str();
  auto state = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(state["frame"], 32);
  EXPECT_EQ(state["screen"], "intro");
  EXPECT_EQ(state["fullscreen"], true);
  EXPECT_EQ(state["ended"], false);
  EXPECT_EQ(state["controller"]["mVersion"], "3.3.0");
  // The list has 170 entries although the level file above holds one puzzle, so its length does
  // not follow the number of levels in the file.
  EXPECT_EQ(state["controller"]["mPuzzleList"].size(), 170u);
  EXPECT_EQ(state["controller"]["timers"].size(), 12u);
  EXPECT_EQ(state["instances"][0]["kind"], "controller");
  EXPECT_TRUE(state["globals"].contains("mController"));
  // Comparing the whole object also fails on an extra key, not just on a wrong value.
  EXPECT_EQ(state["help"], nlohmann::json::parse(R"({"hint": null, "dead_end": false, "lost_boxes": []})"));
  auto image = rt::load_png(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 400);
}

TEST(ReplayTool, TextThatIsNotUtf8IsDumpedReplaced) {
  test::TempDir dir;
  const auto store = dir.path() / "store";
  std::filesystem::create_directories(store);
  // The literal is split because a hex escape swallows every hex digit after it: "\xff11" would be
  // read as one oversized character.
  std::ofstream(store / "torvelo.ini", std::ios::binary) << "1\xff" "11\n";
  std::ofstream(store / "torvelo.sav", std::ios::binary) << "\xff\xfe|999|0\n";
  std::ofstream(dir.path() / "Torvelo.txt", std::ios::binary)
      << "#####\n#@$.#\xff\n#####\nTitle: Level 1\nLimit: 1\n";
  const auto dump_index = (dir.path() / "index.json").string();
  const auto dump = (dir.path() / "state.json").string();
  // The files are dumped on the index, before the puzzle start rewrites the settings with
  // the pad switched off; then into puzzle 1, so that the row is in a dump as well.
  std::istringstream script("frames 31\nkey return tap\nframes 120\ndump " + dump_index +
                            "\nkey space tap\nframes 2\ndump " + dump + "\n");
  std::ostringstream err;
  const int status = replay::replay_main({"--assets", dir.path().string(), "--storage", store.string(), "-"},
                                         TORVELO_BINARY_DIR "/torvelo-replay", script, err);
  ASSERT_EQ(status, 0) << err.str();
  const auto on_index = nlohmann::json::parse(std::ifstream(dump_index));
  EXPECT_EQ(on_index["files"]["torvelo.ini"], "1\xef\xbf\xbd" "11\n");
  // Each bad byte becomes its own U+FFFD, three bytes long in UTF-8. Two of them plus "|9" fill
  // the eight bytes compared: 3 + 3 + 1 + 1.
  EXPECT_EQ(on_index["files"]["torvelo.sav"].get<std::string>().substr(0, 8), "\xef\xbf\xbd\xef\xbf\xbd|9");
  const auto state = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(state["screen"], "puzzle");
  EXPECT_EQ(state["files"]["torvelo.sav"].get<std::string>().substr(0, 8), "\xef\xbf\xbd\xef\xbf\xbd|9");
  // Entry 1 is the second row of the level. Its walls are held as X instead of #, and the stray
  // byte after the right wall is kept as a sixth character, which the dump replaces.
  EXPECT_EQ(state["controller"]["mPuzzle"][1], "X@$.X\xef\xbf\xbd");
}

TEST(ReplayTool, BadArgumentsAndBadScriptsExitWithTwo) {
  std::istringstream none("frames 1\nkey nothing tap\n");
  std::ostringstream err;
  // A script that does not parse gives the same status as bad arguments, and the message carries
  // the script's line number.
  EXPECT_EQ(replay::replay_main({"-"}, TORVELO_BINARY_DIR "/torvelo-replay", none, err), 2);
  EXPECT_NE(err.str().find("line 2"), std::string::npos);
  std::istringstream empty;
  EXPECT_EQ(replay::replay_main({"--platform", "amiga", "-"}, "x", empty, err), 2);
  EXPECT_EQ(replay::replay_main({}, "x", empty, err), 2);
  // In turn: a 29 February in a common year, a month of one digit, a year of two digits, a month
  // 13 and a word. The form is checked as strictly as the calendar.
  for (const char* date : {"2027-02-29", "2027-1-04", "27-01-04", "2027-13-01", "yesterday"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(replay::parse_arguments({"--date", date, "-"}))) << date;
  }
  const auto leap = replay::parse_arguments({"--date", "2028-02-29", "-"});
  ASSERT_TRUE(std::holds_alternative<replay::Options>(leap));
  // The extra parentheses keep the commas inside the braces from being read as further macro
  // arguments.
  EXPECT_EQ(std::get<replay::Options>(leap).date, (rt::CalendarDate{2028, 2, 29}));
}

// The day's puzzle of the day --date gives, solved by its moves, and its line shared: the
// dump holds the made puzzles' file, what was shared and the clipboard. A code pasted in a
// second run.
TEST(ReplayTool, TheDaysPuzzleSolvedAndSharedAndACodePasted) {
  test::TempDir dir;
  std::ofstream(dir.path() / "Torvelo.txt") << "#####\n#@$.#\n#####\nTitle: Level 1\nLimit: 1\n";
  // The same day goes to --date below, so the test builds the very puzzle the game will open and
  // knows its solution and move count beforehand.
  const maker::PuzzleCode code = *maker::daily_code(2027, 1, 5);
  const maker::MadePuzzle made = maker::make_puzzle(code);
  std::string script = "frames 31\nkey return tap\nframes 40\nkey d tap\nframes 400\n";
  for (char m : made.solution) {
    // Case is dropped so that a move in either case picks the same key. The cast matters because
    // tolower is undefined for a negative char.
    const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(m)));
    script += std::string("key ") + (d == 'l' ? "left" : d == 'r' ? "right" : d == 'u' ? "up" : "down") + " tap\nframes 1\n";
  }
  const auto dump = (dir.path() / "state.json").string();
  script += "frames 1\nkey f4 tap\nframes 1\ndump " + dump + "\n";
  std::istringstream in(script);
  std::ostringstream err;
  const auto store = (dir.path() / "store").string();
  ASSERT_EQ(replay::replay_main({"--assets", dir.path().string(), "--storage", store, "--date", "2027-01-05", "-"},
                                TORVELO_BINARY_DIR "/torvelo-replay", in, err),
            0)
      << err.str();
  const auto state = nlohmann::json::parse(std::ifstream(dump));
  const std::string text = maker::code_text(code);
  EXPECT_EQ(state["controller"]["mMade"]["day"], "2027-01-05");
  EXPECT_EQ(state["controller"]["mMade"]["code"], text);
  const std::string file = state["files"]["torvelo.made"];
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // shared line below is checked the same way.
  EXPECT_EQ(file.rfind("torvelo-made 1\n" + text + " " + std::to_string(made.moves) + " ", 0), 0u) << file;
  EXPECT_NE(file.find(" 1 2027-01-05\n"), std::string::npos) << file;
  const std::string line = state["shared"]["text"];
  // Playing the maker's own solution makes the moves taken equal to the minimal count. The text
  // stops at "00:" because the seconds are left open; the attempt only has to stay under a minute.
  EXPECT_EQ(line.rfind("Torvelo daily 2027-01-05: " + std::to_string(made.moves) + " moves (minimal " +
                           std::to_string(made.moves) + "), 00:",
                       0),
            0u)
      << line;
  EXPECT_EQ(line.substr(line.size() - text.size()), text);
  EXPECT_EQ(state["shared"]["fragment"], "play=" + text);
  EXPECT_EQ(state["clipboard"], line);

  // The blanks around the code are dropped but its case is kept on the clipboard, while the
  // puzzle's code is reported in capitals.
  std::istringstream pasting("frames 31\nkey return tap\nframes 40\nkey c tap\nframes 1\npaste  a4cr-8jtb \n"
                             "frames 1\nkey return tap\nframes 2\ndump " + dump + "\n");
  // This run writes to the same dump path, so it must be known to have succeeded before the file
  // is read; otherwise the first run's state could be taken for its own.
  ASSERT_EQ(replay::replay_main({"--assets", dir.path().string(), "--storage", store, "-"},
                                TORVELO_BINARY_DIR "/torvelo-replay", pasting, err),
            0)
      << err.str();
  const auto pasted = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(pasted["screen"], "puzzle");
  EXPECT_EQ(pasted["controller"]["mMade"]["code"], "A4CR-8JTB");
  EXPECT_EQ(pasted["clipboard"], "a4cr-8jtb");
}

// F8 by name in a script, and the hint's cell in the dump: the push right, onto the box.
TEST(ReplayTool, DumpShowsTheHintsCell) {
  test::TempDir dir;
  const auto dump = (dir.path() / "state.json").string();
  std::ofstream(dir.path() / "Torvelo.txt") << "#####\n#@$.#\n#####\nTitle: Level 1\nLimit: 1\n";
  std::istringstream script("frames 31\nkey return tap\nframes 40\nkey space tap\nframes 5\nkey f8 tap\nframes 3\ndump " +
                            dump + "\n");
  std::ostringstream err;
  ASSERT_EQ(replay::replay_main({"--assets", dir.path().string(), "--storage", (dir.path() / "store").string(), "-"},
                                TORVELO_BINARY_DIR "/torvelo-replay", script, err),
            0)
      << err.str();
  const auto state = nlohmann::json::parse(std::ifstream(dump));
  // Checked first, since a hint can only be expected once the puzzle is open.
  ASSERT_EQ(state["screen"], "puzzle");
  EXPECT_EQ(state["help"]["hint"], nlohmann::json::parse("[319.0, 104.0]"));
  EXPECT_EQ(state["help"]["dead_end"], false);
}

// Two starts of the game on one storage folder: the first ends with a puzzle open, closed
// by its window; the second opens the same puzzle and has the attempt back, board, counter,
// clock and every undo entry, the moves an undo took back included.
TEST(ReplayTool, AClosedWindowKeepsTheOpenAttemptForTheNextStart) {
  test::TempDir dir;
  const auto store = (dir.path() / "store").string();
  const auto first = (dir.path() / "first.json").string(), second = (dir.path() / "second.json").string();
  std::ofstream(dir.path() / "Torvelo.txt") << "########\n#@ $ $ #\n#  . . #\n########\nTitle: Level 1\nLimit: 6\n";
  // Each call is a complete run of the tool; only the storage folder carries anything from one to
  // the next. A failed run is recorded without ending the test here.
  const auto play = [&](const std::string& script) {
    std::istringstream in(script);
    std::ostringstream err;
    EXPECT_EQ(replay::replay_main({"--assets", dir.path().string(), "--storage", store, "-"},
                                  TORVELO_BINARY_DIR "/torvelo-replay", in, err),
              0)
        << err.str();
  };
  const std::string open = "frames 31\nkey return tap\nframes 40\nkey space tap\nframes 5\n";
  // The first right is a plain step, the second pushes the left box and down is a step again,
  // which the attempt file writes as "rRd" with a capital for the push. F1 then takes the last one
  // back.
  play(open + "key right tap\nframes 70\nkey right tap\nframes 70\nkey down tap\nframes 2\nkey f1 tap\n"
              "frames 70\nclose\nframes 100\ndump " + first + "\n");
  const auto before = nlohmann::json::parse(std::ifstream(first));
  ASSERT_EQ(before["screen"], "puzzle");
  // The sum is 288. The 100 frames asked for after the close are not run, yet the dump command
  // that follows them still writes its file.
  EXPECT_EQ(before["frame"], 31 + 40 + 5 + 70 + 70 + 2 + 70) << "no frame after the close";
  ASSERT_TRUE(before["files"]["torvelo.attempt"].is_string());
  // The undone d is still listed, so the file keeps the moves that could be redone.
  EXPECT_NE(before["files"]["torvelo.attempt"].get<std::string>().find("\nmoves rRd\n"), std::string::npos);

  // No move is played this time, so whatever the dump shows beyond a fresh puzzle came from
  // storage.
  play(open + "dump " + second + "\n");
  const auto after = nlohmann::json::parse(std::ifstream(second));
  ASSERT_EQ(after["screen"], "puzzle");
  for (const char* field : {"mUndo_N", "mUndo_item", "mCurrentMoves", "mTime"}) {
    EXPECT_EQ(after["controller"][field], before["controller"][field]) << field;
  }
  EXPECT_EQ(after["controller"]["mUndo_item"].size(), 4u);
  // A lower bound on the clock, as two runs that both reported 0 would pass the comparison above.
  EXPECT_GE(after["controller"]["mTime"], 3);
  // Reduces a dump to the kind and position of the player and boxes, in instance order, so a
  // change in that order counts as a difference too.
  const auto pieces = [](const nlohmann::json& state) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& i : state["instances"]) {
      if (i["kind"] == "player" || i["kind"] == "box") out.push_back({i["kind"], i["x"], i["y"]});
    }
    return out;
  };
  EXPECT_EQ(pieces(after), pieces(before));
}

}  // namespace
