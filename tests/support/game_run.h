#pragma once
// The whole game, headless, with its own puzzle file and storage folder: for tests that
// drive it frame by frame.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "runtime/headless/headless.h"
#include "shell/controller.h"
#include "support/temp_dir.h"

namespace test {

// Three small puzzles; the second has two boxes.
inline const char* kFixturePuzzles =
    "#####\r\n"
    "#@$.#\r\n"
    "#####\r\n"
    "Title: Level 1\r\n"
    "Author: Test\r\n"
    "Limit: 1\r\n"
    "\r\n"
    "  ######\r\n"
    "###    #\r\n"
    "#@ $ $ #\r\n"
    "#  . . #\r\n"
    "########\r\n"
    "Title: Level 2\r\n"
    "Author: Test\r\n"
    "Limit: 6\r\n"
    "\r\n"
    "######\r\n"
    "#+*  #\r\n"
    "#    #\r\n"
    "######\r\n"
    "Title: Level 3\r\n"
    "Author: Test\r\n"
    "Limit: 0\r\n";

// One box in the middle row, two pushes from the one target in that row, with room to walk
// round it (as puzzle 1, with the tutorial).
inline const char* kOneBoxPuzzle =
    "#######\r\n"
    "#     #\r\n"
    "#@ $ .#\r\n"
    "#     #\r\n"
    "#######\r\n"
    "Title: Level 1\r\n"
    "Author: Test\r\n"
    "Limit: 3\r\n";

class GameRun {
 public:
  explicit GameRun(const std::string& puzzles = kFixturePuzzles, rt::Platform platform = {},
                   std::uint64_t seed = 1)
      : GameRun(puzzles, std::filesystem::path(), std::move(platform), seed) {}
  // A start of the game on a storage folder that outlives it: the same folder for a second
  // run is the same player's next start.
  GameRun(const std::string& puzzles, const std::filesystem::path& storage_folder, rt::Platform platform = {},
          std::uint64_t seed = 1)
      : storage_folder_(storage_folder.empty() ? storage_.path() : storage_folder) {
    std::ofstream(assets_.path() / "Torvelo.txt", std::ios::binary) << puzzles;
    rt::Assets assets = rt::Assets::load(TORVELO_SOURCE_DIR "/assets");
    assets.set_folder(assets_.path());
    headless_ = std::make_unique<rt::Headless>(std::move(assets), rt::Storage(storage_folder_),
                                               std::move(platform), seed);
    headless_->start(tv::game_start(game));
  }

  rt::World& world() { return headless_->world(); }
  rt::Headless& headless() { return *headless_; }
  tv::controller& c() { return tv::hub(world()); }
  tv::Globals& g() { return game.g; }
  rt::Input& input() { return headless_->input(); }
  rt::Storage& storage() { return world().storage(); }
  const std::filesystem::path& storage_folder() const { return storage_folder_; }

  void frames(int n = 1) { headless_->run(n); }
  // Down for one frame, then up.
  void tap(rt::Key k) {
    input().key_held[static_cast<int>(k)] = true;
    input().key_pressed[static_cast<int>(k)] = true;
    frames(1);
    input().key_held[static_cast<int>(k)] = false;
  }
  // The puzzle screen on puzzle n under a control scheme, with the intro's input lock run out.
  void open_puzzle(int n, int scheme) {
    frames(31);
    g().mController = scheme;
    c().mCurrentPuzzle = n;
    world().goto_screen("puzzle");
    frames(1);
    ASSERT_EQ(world().screen(), "puzzle");
  }
  void click(double x, double y) {
    input().pointer_x = x;
    input().pointer_y = y;
    input().pointer_pressed = input().pointer_held = true;
    frames(1);
    input().pointer_held = false;
    input().pointer_released = true;
    frames(1);
  }

  tv::Game game;

 private:
  TempDir assets_;
  TempDir storage_;
  std::filesystem::path storage_folder_;
  std::unique_ptr<rt::Headless> headless_;
};

}  // namespace test
