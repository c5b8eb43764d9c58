#pragma once
// Numbers the game's behaviour rests on, named once.

namespace tv {

constexpr int kCell = 48;
constexpr int kBoardX = 223;
constexpr int kBoardY = 56;
constexpr int kBoardColumns = 8;
constexpr int kBoardRows = 6;
constexpr int kPuzzles = 170;
constexpr int kPageHeight = 400;
constexpr int kLastPageTop = 3200;
constexpr int kInputLockFrames = 30;
// The intro's scroller starts this many frames after the intro (re)starts, and the logo
// is built again every so many frames.
constexpr int kScrollerStartFrames = 300;
constexpr int kLogoRepeatFrames = 750;

constexpr const char* kScreenIntro = "intro";
constexpr const char* kScreenIndex = "index";
constexpr const char* kScreenPuzzle = "puzzle";

constexpr const char* kNoRecord = "999|999|0";

}  // namespace tv
