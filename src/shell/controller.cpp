/*
 * Runs the game from one object that outlasts its screens. on_create resets the shared state and
 * asks for the intro; from then on on_screen_start builds each screen, on_step takes input and
 * on_timer drives the clock, logo, scroller and button lock. The timers belong to the hub and not
 * to a screen, so they can fire after the screen that set them has gone.
 */
#include "shell/controller.h"

#include <cmath>

#include "attempt/attempt_keeper.h"
#include "help/help_search.h"
#include "index/index_grid.h"
#include "index/swiper.h"
#include "input/control_scheme.h"
#include "input/input_mapping.h"
#include "shell/offered_keys.h"
#include "input/page_buttons.h"
#include "input/touch_buttons.h"
#include "intro/logo.h"
#include "intro/sinusscroller.h"
#include "made/made_band.h"
#include "made/made_puzzle.h"
#include "made/made_start.h"
#include "music/music.h"
#include "play/board.h"
#include "play/path_grid.h"
#include "play/solved.h"
#include "records/records_file.h"
#include "records/settings_file.h"
#include "shell/commands.h"
#include "state/debug.h"
#include "shell/screen_texts.h"
#include "tutorial/tutorial.h"
#include "vector/object.h"

namespace tv {

// Dereferenced without a test, so a controller has to exist in the world before this is called.
controller& hub(rt::World& world) { return *world.first<controller>(); }
// The cast is unchecked and holds only as long as every ControllerState is a controller.
controller& hub(ControllerState& state) { return static_cast<controller&>(state); }

double normalise_view_y(double view_y) {
  if (view_y == 0 || std::fmod(view_y, kPageHeight) == 0) return view_y;
  if (view_y < 0) return 0;
  // With pages of 400, 500 gives 1.25, rounds to 1 and returns 400; 600 gives 1.5, rounds up to 2
  // and returns 800.
  return std::min(kPageHeight * std::round(view_y / kPageHeight), static_cast<double>(kLastPageTop));
}

namespace {

rt::Font make_font(const rt::World& world, const char* sprite, const char* charmap) {
  rt::Font font;
  // The font keeps a pointer to the world's sprite, so it must not be used after that sprite is
  // gone.
  font.glyphs = &world.sprite(sprite);
  font.charmap = charmap;
  return font;
}

}  // namespace

// Fills the hooks through which code that knows only ControllerState reaches the shell; hub()
// turns the state back into the controller the commands expect.
controller::controller(Game& game) : ControllerState(game) {
  requests.demo_object = [](ControllerState& c) { cmd_demo_object(hub(c)); };
  requests.undo_move = [](ControllerState& c) { cmd_undo(hub(c)); };
  requests.draw_logo = draw_logo;
  requests.player_moved = has_player_moved;
  requests.box_moved = has_moved_box;
  requests.banner_up = [](const rt::World& w) { return w.exists<solved>(); };
}

void controller::on_create() {
  depth = -10000;  // the screen texts go over everything else
  Globals& gl = g();
  // Clears what an earlier run left, as a restart from the index comes with old values. It has to
  // precede set_OS, whose result is read just below.
  gl = Globals{};
  gl.mDebug = 0;
  gl.mOS = 0;
  set_OS(world(), gl);
  if (gl.mOS == 1) {
    show_mousecursor(world());
    world().platform().fullscreen = true;
  }

  mVersion = "3.3.0";
  gl.mGamepadMax = kGamepadSlotsUsed;
  gl.mGamepadID = -1;
  gl.mGamepadDescr = "";
  gl.mController = -2;
  gl.mGamepad.fill(0);
  // Pads announce themselves only when they appear; after a restart the ones still
  // plugged in would otherwise be deaf until replugged. Count them as announced anew.
  for (int slot = 0; slot < kGamepadSlotsUsed; ++slot) {
    if (world().input().pads[slot].connected) gl.mGamepad[slot] = 1;
  }
  gl.g_scrollertext = 1;
  gl.c_demomode = 1;
  gl.mLockButtons = 0;

  game.font16 = make_font(world(), "font16", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()!:-.,?_@<'/+");
  game.font_buttons = make_font(world(), "font_buttons", "OUYAS0123456789Turdl)>(<!@*$%^+abyxtcsR&");

  mSaveFile = "Torvelo.txt";
  mPuzzleListFile = "torvelo.sav";
  mSettingsFile = "torvelo.ini";
  mSolved = 0;
  mPuzzleList.fill(kNoRecord);
  // Puzzles count from 1, so slot 0 holds no entry.
  mPuzzleList[0].clear();
  // The default until start_intro loads the settings; the fourth digit, 1, means the virtual
  // gamepad is off.
  mSettings = "1111";
  mLastMusic = -1;
  mCurrentPuzzle = 1;
  mCurrentMoves = mTime = mSave_Moves = mSave_Time = 0;
  mViewY = 0;
  mTick = 60;

  fill_indexXY(*this);
  init_maze_vars(gl);
  gl.mSinusX = 0;
  start_attempt_keeper(*this);

  // Last, since start_intro relies on the settings and file names assigned above.
  world().goto_screen(kScreenIntro);
}

void controller::on_screen_start() {
  const std::string s = screen();
  world().create<quit>(592, 16);
  if (s == kScreenIntro) world().create<version>(0, 392);
  if (s == kScreenIntro) start_intro();
  else if (s == kScreenIndex) start_index();
  else if (s == kScreenPuzzle) start_puzzle();
}

void controller::start_intro() {
  Globals& gl = g();
  // No scheme chosen yet; dispatch_intro takes a first Space in this state as a sign of a
  // keyboard.
  gl.mController = -2;
  lock_buttons();
  gl.g_scrollertext = 1;
  load_settings(*this);
  start_screen_music(*this, kScreenIntro);
  gl.g_showlogo = 1;
  timer[2] = 1;
  gl.mSinusX = 0;
  timer[1] = kScrollerStartFrames;
}

void controller::start_index() {
  leave_made_puzzle(*this);
  timer[2] = -1;
  start_screen_music(*this, kScreenIndex);
  do_check_mousecursor(world(), g());
  load_game(*this);
  swiper& pages = world().create<swiper>(320, 0);
  // Rounded before the swiper gets it, so the index opens on a whole page.
  mViewY = normalise_view_y(mViewY);
  pages.y = mViewY;
  create_index(*this);
  const int scheme = g().mController;
  // Keys and pads get a cursor, the pointer gets page buttons instead.
  if (scheme >= 0 && scheme <= 4) set_flatcursor(*this, 1);
  if (scheme == 5) {
    world().create<up>(592, 160);
    world().create<down>(592, 224);
  }
  // The view follows the swiper from its first step; until then it shows the same page.
  world().view_y = pages.y;
  start_made_index(*this);
}

void controller::start_puzzle() {
  timer[2] = -1;
  start_screen_music(*this, kScreenPuzzle);
  if (g().mController == 5) show_mousecursor(world());
  else hide_mousecursor(world());
  set_puzzle(*this, mCurrentPuzzle);
  // Needs the board that set_puzzle has just laid out.
  resume_attempt(*this);
  if (g().mController == 5) create_command_bar(world());
  start_help(*this);
  check_tutorial(*this);
  show_redcross(*this);
  timer[0] = mTick;
  // Must come before show_gamepad, so that a pad left on by the pointer scheme does not appear
  // under another one.
  if (g().mController != 5) turn_off_virtual_gamepad(*this);
  show_gamepad(*this);
  if (mCurrentPuzzle == kMadePuzzle) start_made_puzzle(*this);
}

void controller::on_step() {
  // Pads found and lost count before anything asks them for buttons.
  handle_gamepad_notices(*this);
  // The exists test keeps it to a single banner, as mSolved stays 1 over many steps.
  if (screen() == kScreenPuzzle && mSolved == 1 && !world().exists<solved>()) {
    world().create<solved>(0, 0);
  }
  // Offered at once, lock or not, so that buttons beside the view come with their screen.
  offer_keys(*this);
  // The lock stops only the keys and commands below; pad notices, the banner and the offered keys
  // carry on.
  if (are_buttons_locked()) return;
  if (world().input().pressed(rt::Key::F7)) {
    world().platform().fullscreen = !world().platform().fullscreen;
  }
  dispatch_input(*this);
}

void controller::on_timer(int n) {
  switch (n) {
    case 0:
      clock_tick(*this);
      break;
    case 2:
      // Only the intro builds the logo, and not over the vector object; elsewhere the
      // timer stays off.
      if (screen() == kScreenIntro) {
        if (!vector_object_exists(world())) draw_logo(world());
        // Set again even when the logo was skipped, so it returns once the vector object is gone.
        timer[2] = kLogoRepeatFrames;
      }
      break;
    case 1:
      // start_index and start_puzzle switch off timer 2 but not this one, so it may run out on
      // another screen.
      if (screen() == kScreenIntro) start_scroller(world());
      break;
    case 6:
      debug_message(world(), g(), "unlock buttons");
      // Ends the lock that start_intro asks for, and on_step dispatches input again.
      g().mLockButtons = 0;
      break;
    default:
      break;
  }
}

void controller::on_draw(rt::Canvas& canvas) { draw_screen_texts(*this, canvas); }

void controller::on_pointer_pressed() { pointer_pressed(*this); }

void controller::on_pointer_released() { pointer_released(*this); }

}  // namespace tv
