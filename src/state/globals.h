#pragma once
// The values the game keeps for its whole run outside any screen.
#include <array>
#include <string>

namespace tv {

constexpr int kGamepadSlotsUsed = 12;
constexpr int kMazeCells = 48;  // 8 columns by 6 rows

struct Globals {
  int mDebug = 0;
  int mOS = 0;
  int mGamepadMax = kGamepadSlotsUsed;
  std::array<int, kGamepadSlotsUsed> mGamepad{};
  int mGamepadID = -1;
  std::string mGamepadDescr;
  int mController = -2;
  int mLockButtons = 0;
  int g_scrollertext = 1;
  int c_demomode = 1;
  double mSinusX = 0;
  int g_showlogo = 0;
  // The sine scroller hands these to the letter it makes next (phase in radians, glyph).
  double mY = 0;
  int mLetterIndex = 1;

  // The path grid of the board and the search's working arrays.
  std::array<int, kMazeCells> mMaze{};
  std::array<int, kMazeCells> mMazeWork{};
  std::array<int, kMazeCells> mMazeBack{};
  std::array<int, kMazeCells> mMazeQueue{};
  int mMazeLast = -1;
};

}  // namespace tv
