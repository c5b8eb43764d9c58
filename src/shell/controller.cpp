#include "shell/controller.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "play/board.h"
#include "play/path_grid.h"

namespace tv {

controller& ctl(rt::World& world) { return *world.first<controller>(); }

double normalise_view_y(double view_y) {
  if (view_y == 0 || std::fmod(view_y, kPageHeight) == 0) return view_y;
  if (view_y < 0) return 0;
  return std::min(kPageHeight * std::round(view_y / kPageHeight), static_cast<double>(kLastPageTop));
}

namespace {

rt::Font make_font(const rt::World& world, const char* sprite, const char* charmap) {
  rt::Font font;
  font.glyphs = &world.sprite(sprite);
  font.charmap = charmap;
  return font;
}

}  // namespace

void controller::on_create() {
  depth = -10000;  // the screen texts go over everything else
  Globals& gl = g();
  gl = Globals{};
  gl.mDebug = 0;
  gl.mOS = 0;
  // Platform detection and, on Windows, the game's pointer: wired with the control schemes.
  if (gl.mOS == 1) world().platform().fullscreen = true;

  mVersion = "3.3.0";
  gl.mGamepadMax = kGamepadSlotsUsed;
  gl.mGamepadID = -1;
  gl.mGamepadDescr = "";
  gl.mController = -2;
  gl.mGamepad.fill(0);
  gl.g_scrollertext = 1;
  gl.c_demomode = 1;
  gl.mLockButtons = 0;

  game.font16 = make_font(world(), "font16", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()!:-.,?_@<'/+");
  game.font_buttons = make_font(world(), "font_buttons", "OUYAS0123456789Turdl)>(<!@*$%^+abyxtcsR");

  mSaveFile = "Torvelo.txt";
  mPuzzleListFile = "torvelo.sav";
  mSettingsFile = "torvelo.ini";
  mSolved = 0;
  mPuzzleList.fill(kNoRecord);
  mPuzzleList[0].clear();
  mSettings = "1111";
  mLastMusic = -1;
  mCurrentPuzzle = 1;
  mCurrentMoves = mTime = mSave_Moves = mSave_Time = 0;
  mViewY = 0;
  mTick = 60;

  init_maze_vars(gl);
  gl.mSinusX = 0;

  world().goto_screen(kScreenIntro);
}

void controller::lock_buttons() {
  g().mLockButtons = 1;
  timer[6] = kInputLockFrames;
}

void controller::on_screen_start() {
  const std::string s = screen();
  if (s == kScreenIntro) start_intro();
  else if (s == kScreenIndex) start_index();
  else if (s == kScreenPuzzle) start_puzzle();
}

void controller::start_intro() {
  Globals& gl = g();
  gl.mController = -2;
  lock_buttons();
  gl.g_scrollertext = 1;
  gl.g_showlogo = 1;
  timer[2] = 1;
  gl.mSinusX = 0;
  timer[1] = 300;
}

void controller::start_index() {
  timer[2] = -1;
  mViewY = normalise_view_y(mViewY);
  world().view_y = mViewY;
}

void controller::start_puzzle() {
  timer[2] = -1;
  set_puzzle(*this, mCurrentPuzzle);
  timer[0] = mTick;
}

void controller::on_step() {
  if (are_buttons_locked()) return;
  if (world().input().pressed(rt::Key::F7)) {
    world().platform().fullscreen = !world().platform().fullscreen;
  }
}

void controller::on_timer(int n) {
  switch (n) {
    case 2:
      // Only the intro builds the logo; elsewhere the timer stays off.
      if (screen() == kScreenIntro) timer[2] = 750;
      break;
    case 6:
      g().mLockButtons = 0;
      break;
    default:
      break;
  }
}

void controller::on_draw(rt::Canvas& /*canvas*/) {}

void controller::on_pointer_pressed() {}

void controller::on_pointer_released() {}

void controller::dump_fields(nlohmann::json& f) const {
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
  f["mUndo_item"] = from_one(mUndo_item, mUndo_item.size() - 1);
}

}  // namespace tv
