/*
 * Looks up the hub in the world, starts its input lock and writes its fields to JSON for a dump.
 * The lock is shared state: mLockButtons in the globals holds it, while the hub's own timer 6
 * counts it down.
 */
#include "state/controller_state.h"

#include <nlohmann/json.hpp>

#include "state/debug.h"

namespace tv {

// The pointer is dereferenced unchecked, so the world must already hold a hub.
ControllerState& ctl(rt::World& world) { return *world.first_of<ControllerState>(); }

void ControllerState::lock_buttons() {
  debug_message(world(), g(), "lock buttons");
  g().mLockButtons = 1;
  // A repeated call sets the count back to 30 instead of adding to it.
  timer[6] = kInputLockFrames;
}

void ControllerState::dump_fields(nlohmann::json& f) const {
  // Skips unused entry 0, so puzzle 1 lands at JSON index 0.
  auto from_one = [](const auto& array, std::size_t count) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 1; i <= count && i < array.size(); ++i) list.push_back(array[i]);
    return list;
  };
  f["mVersion"] = mVersion;
  f["mSaveFile"] = mSaveFile;
  f["mPuzzleListFile"] = mPuzzleListFile;
  f["mSettingsFile"] = mSettingsFile;
  f["mSolved"] = mSolved;
  f["mPuzzleList"] = from_one(mPuzzleList, kPuzzles);
  f["mSettings"] = mSettings;
  f["mLastMusic"] = mLastMusic;
  f["mCurrentPuzzle"] = mCurrentPuzzle;
  f["mCurrentMoves"] = mCurrentMoves;
  f["mTime"] = mTime;
  f["mSave_Moves"] = mSave_Moves;
  f["mSave_Time"] = mSave_Time;
  f["mViewY"] = mViewY;
  f["mTick"] = mTick;
  f["mCursorX"] = from_one(mCursorX, kPuzzles);
  f["mCursorY"] = from_one(mCursorY, kPuzzles);
  f["mPuzzle"] = from_one(mPuzzle, kBoardRows + 2);
  f["mPuzzleCount"] = mPuzzleCount;
  f["mLimit"] = mLimit;
  f["mUndo_N"] = mUndo_N;
  // Each text is rebuilt from its nearest earlier keyframe as it is read.
  f["mUndo_item"] = from_one(mUndo_item, mUndo_item.size() - 1);
  f["mMade"] = {{"code", mMade.code},           {"day", mMade.day},
                {"rows", mMade.rows},           {"limit", mMade.limit},
                {"best_moves", mMade.best_moves}, {"best_seconds", mMade.best_seconds},
                {"index_puzzle", mMade.index_puzzle}};
}

}  // namespace tv
