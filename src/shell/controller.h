#pragma once
// The hub: lives through every screen, holds the game's state, starts each screen,
// runs its timers and the per-frame housekeeping.
#include <array>
#include <string>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/instance.h"
#include "runtime/world.h"
#include "play/undo_history.h"
#include "records/known_records.h"
#include "shell/constants.h"
#include "shell/globals.h"

namespace tv {

// What lives beside the world for the whole run of the program: the globals, the two
// fonts, where the puzzle file is and the records the run knows.
struct Game {
  Globals g;
  rt::Font font16;
  rt::Font font_buttons;
  std::string assets_folder;
  KnownRecords records;
};

class controller : public rt::Instance {
 public:
  explicit controller(Game& game) : game(game) {}
  const char* kind() const override { return "controller"; }
  bool persistent() const override { return true; }

  void on_create() override;
  void on_screen_start() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(rt::Canvas& canvas) override;
  void on_pointer_pressed() override;
  void on_pointer_released() override;
  void dump_fields(nlohmann::json& fields) const override;

  void lock_buttons();
  int are_buttons_locked() const { return game.g.mLockButtons; }
  std::string screen() const { return world().screen(); }

  Game& game;
  Globals& g() { return game.g; }
  const Globals& g() const { return game.g; }

  std::string mVersion;
  std::string mSaveFile;
  std::string mPuzzleListFile;
  std::string mSettingsFile;
  int mSolved = 0;
  // Arrays are numbered from 1 as the game counts; entry 0 is unused.
  std::array<std::string, kPuzzles + 1> mPuzzleList;
  std::string mSettings;
  int mLastMusic = -1;
  int mCurrentPuzzle = 1;
  int mCurrentMoves = 0;
  int mTime = 0;
  int mSave_Moves = 0;
  int mSave_Time = 0;
  double mViewY = 0;
  int mTick = 60;
  std::array<double, kPuzzles + 1> mCursorX{};
  std::array<double, kPuzzles + 1> mCursorY{};
  std::array<std::string, kBoardRows + 3> mPuzzle;  // rows 1..8
  int mPuzzleCount = -1;
  int mLimit = -1;
  int mUndo_N = 0;
  UndoHistory mUndo_item;  // entry 0 unused

 private:
  void start_intro();
  void start_index();
  void start_puzzle();
};

// The hub of the running game.
controller& ctl(rt::World& world);

// A stored view top turned into the top of a page: multiples of 400 stay, others round
// to the nearest page, negatives to the first, at most the ninth.
double normalise_view_y(double view_y);

}  // namespace tv
