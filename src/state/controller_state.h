#pragma once
// The hub's fields: the state every screen reads and writes, kept by the one instance
// that lives through every screen. Its behaviour (the screen starts, the timers' handlers,
// the commands) is the shell's; every room below the shell sees only this.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/instance.h"
#include "runtime/world.h"
#include "state/constants.h"
#include "state/game_data.h"
#include "state/globals.h"
#include "state/made_play.h"
#include "state/requests.h"
#include "state/undo_history.h"

namespace tv {

class ControllerState : public rt::Instance {
 public:
  explicit ControllerState(Game& game) : game(game) {}
  bool persistent() const override { return true; }
  void dump_fields(nlohmann::json& fields) const override;

  // Input waits for kInputLockFrames; the hub's timer 6 lets it go.
  void lock_buttons();
  int are_buttons_locked() const { return game.g.mLockButtons; }
  std::string screen() const { return world().screen(); }

  Game& game;
  // Filled in by the shell; not part of the game's state and so not in dumps.
  Requests requests;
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
  // The history a restart took back, until a redo walks it again or a move ends it. It is
  // apart from mUndo_item so that a restart leaves the history as it always has.
  UndoHistory redo_after_restart;
  // The made puzzle played while mCurrentPuzzle is kMadePuzzle.
  MadePlay mMade;
};

// The hub of the running game, as the rooms below the shell see it.
ControllerState& ctl(rt::World& world);

}  // namespace tv
