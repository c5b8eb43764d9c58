/*
 * Turns keys, pad buttons and the pointer into the game's commands. The hub's step calls
 * dispatch_input, which picks one handler by the current screen; the pointer functions end in the
 * same cmd_ functions, so a key and a tap on a button share one path. Undo, restart, redo and
 * clearing a record check for themselves that a puzzle is open without its banner, so their
 * callers need not. A change of screen is only requested here: the controller's start methods then
 * build the new screen from mCurrentPuzzle and mController, which therefore have to be set before
 * goto_screen.
 */
#include "shell/commands.h"

#include "attempt/attempt_keeper.h"
#include "help/hint_command.h"
#include "index/index_grid.h"
#include "index/swiper.h"
#include "input/control_scheme.h"
#include "input/input_mapping.h"
#include "input/page_buttons.h"
#include "input/touch_buttons.h"
#include "intro/sinusscroller.h"
#include "made/made_band.h"
#include "made/made_file.h"
#include "made/share_line.h"
#include "music/music.h"
#include "play/board.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "play/tap_to_move.h"
#include "play/undo.h"
#include "records/records_file.h"
#include "records/settings_file.h"
#include "state/debug.h"
#include "shell/screen_texts.h"
#include "tutorial/tutorial.h"
#include "vector/object.h"

namespace tv {
namespace {

// The common guard of the puzzle commands. It turns false as soon as the solved banner exists, so
// a command arriving from a pad, a key or the pointer leaves the finished board alone.
bool on_puzzle_without_banner(controller& c) {
  return c.screen() == kScreenPuzzle && !c.world().exists<solved>();
}

// Asks the input without going through Globals: on the intro mController is still -2, so no scheme
// can decide yet which keys count.
bool raw_pressed(const controller& c, rt::Key k) { return c.world().input().pressed(k); }

// Null when no Kind lies under the pointer, so the result serves both as a test and as the
// instance itself.
template <class Kind>
Kind* under_pointer(rt::World& w) {
  return w.at<Kind>(w.mouse_x(), w.mouse_y());
}

// A press on the demo pad's arrows, or in the margin around them, steers the object and
// must not reset the intro.
bool over_demo_pad(rt::World& w) {
  return under_pointer<up_demo>(w) || under_pointer<down_demo>(w) || under_pointer<left_demo>(w) ||
         under_pointer<right_demo>(w) || in_virtual_area(w) == 1;
}

void dispatch_intro(controller& c) {
  rt::World& w = c.world();
  Globals& g = c.g();
  bool confirm = false;
  if (joystick_press(w, g, 2) || joystick_press(w, g, 4)) {
    set_controller(w, g, kSchemeFromPad);
    confirm = true;
  } else if (raw_pressed(c, rt::Key::Space) || raw_pressed(c, rt::Key::Return)) {
    // Space needs two presses from -2: the first moves mController to -1, the second fails this
    // test and confirms. Return confirms on its first press, also when Space goes down with it.
    if (g.mController == -2 && !raw_pressed(c, rt::Key::Return)) {
      // The first Space only tells that a keyboard is there; the next one confirms.
      g.mController = -1;
      debug_message(w, g, "keyboard seen");
    } else {
      set_controller(w, g, kSchemeKeyboard);
      confirm = true;
    }
  }
  if (confirm) {
    // Confirming has three outcomes: a demo object is replaced by one for the player, an object
    // already taken over sends the intro back to its start, and with no object the index opens.
    if (const object* o = w.first<object>()) {
      if (o->mDemo == 1) cmd_take_over_object(c);
      else cmd_reset_intro(c);
    } else {
      w.goto_screen(kScreenIndex);
    }
    return;
  }
  // Leaving goes in two stages: while the vector object is there the first press only resets the
  // intro, and the next one reaches cmd_back, which ends the game here.
  if (joystick_press(w, g, 3) || raw_pressed(c, rt::Key::Backspace) || raw_pressed(c, rt::Key::Escape)) {
    if (vector_object_exists(w)) cmd_reset_intro(c);
    else cmd_back(c);
    return;
  }
  if (joystick_press(w, g, 6) || raw_pressed(c, rt::Key::F6)) cmd_music(c);
}

void dispatch_made_index(controller& c);

void dispatch_index(controller& c) {
  rt::World& w = c.world();
  Globals& g = c.g();
  const swiper* s = w.first<swiper>();
  // Without a swiper, or while it is moving, no index input acts, the letters of the made entries
  // included.
  if (!s || s->mState != swiper::kAtRest) return;
  if (g.mController >= 1 && g.mController <= 4 && joystick_press(w, g, 3)) {
    cmd_back(c);
    return;
  }
  if (key_press(w, g, "vk_backspace") || key_press(w, g, "vk_escape")) {
    cmd_back(c);
    return;
  }
  const bool pad = joystick_press(w, g, 2);
  if (pad || key_press(w, g, "vk_space")) {
    // The scheme is set first because the cursor test below reads the mController it leaves
    // behind; a press can switch from the pointer to keys or a pad.
    set_controller(w, g, pad ? kSchemeFromPad : kSchemeKeyboard);
    if (g.mController >= 0 && g.mController <= 4) set_flatcursor(c, 1);
    const int n = get_puzzle_number_from_flatcursor(c);
    // A number outside 1 to kPuzzles opens nothing, yet the press is used up and does not go on to
    // the tests below.
    if (n >= 1 && n <= kPuzzles) {
      c.mCurrentPuzzle = n;
      w.goto_screen(kScreenPuzzle);
    }
    return;
  }
  if (joystick_press(w, g, 6) || key_press(w, g, "vk_f6")) {
    cmd_music(c);
    return;
  }
  dispatch_made_index(c);
}

// The made puzzles' entries below the list, by inputs the index had no role for: the
// keyboard's D (the day's), E, M and H (a new one of that difficulty) and C (a code), and
// pad button 4, which brings the pad's highlight onto them.
void dispatch_made_index(controller& c) {
  rt::World& w = c.world();
  Globals& g = c.g();
  made_band* band = w.first<made_band>();
  if (!band) return;
  // Asked before keys_answer, which holds back the letters only.
  if (joystick_press(w, g, 4)) {
    band->focus();
    return;
  }
  if (!keys_answer(g)) return;
  static constexpr std::pair<rt::Key, MadeEntry> kLetters[] = {
      {rt::Key::D, MadeEntry::Daily}, {rt::Key::E, MadeEntry::Easy}, {rt::Key::M, MadeEntry::Medium},
      {rt::Key::H, MadeEntry::Hard},  {rt::Key::C, MadeEntry::Code}};
  // The first match in table order wins: with D and E pressed in the same step, the day's puzzle
  // is taken.
  for (const auto& [key, entry] : kLetters) {
    if (!w.input().pressed(key)) continue;
    take_made_entry(c, entry);
    return;
  }
}

void dispatch_puzzle(controller& c) {
  rt::World& w = c.world();
  Globals& g = c.g();
  // The banner takes over all input. Pad button 4 and F4 share a made puzzle here, while in the
  // chain below they restart and toggle the pad.
  if (solved* banner = w.first<solved>()) {
    if (joystick_press(w, g, 2) || key_press(w, g, "vk_space")) w.remove(*banner);
    else if (c.mCurrentPuzzle == kMadePuzzle && (joystick_press(w, g, 4) || key_press(w, g, "vk_f4"))) cmd_share(c);
    return;
  }
  // One chain, so a single command runs per step and the earlier test wins: F1 together with F2
  // undoes and does not restart.
  if (joystick_press(w, g, 1) || key_press(w, g, "vk_f1")) cmd_undo(c);
  else if (joystick_press(w, g, 4) || key_press(w, g, "vk_f2")) cmd_restart(c);
  else if (joystick_press(w, g, 3) || key_press(w, g, "vk_f3")) cmd_to_index(c);
  else if (key_press(w, g, "vk_f4")) cmd_toggle_pad(c);
  else if (joystick_press(w, g, 5) || key_press(w, g, "vk_f5")) cmd_clear_record(c);
  else if (key_press(w, g, "vk_backspace") || key_press(w, g, "vk_escape")) cmd_back(c);
  else if (joystick_press(w, g, 6) || key_press(w, g, "vk_f6")) cmd_music(c);
  else if (joystick_press(w, g, 8) || key_press(w, g, "vk_f8")) cmd_hint(c);
  else if (joystick_press(w, g, 7) || key_press(w, g, "vk_f9")) cmd_redo(c);
}

}  // namespace

// The flag is set before the object is created, so whatever reads it during creation already finds
// the demo mode.
void cmd_demo_object(controller& c) {
  c.g().c_demomode = 1;
  c.world().create<object>(320, 200, c.game);
}

void cmd_take_over_object(controller& c) {
  if (c.screen() != kScreenIntro) return;
  rt::World& w = c.world();
  do_check_mousecursor(w, c.g());
  c.g().c_demomode = 0;
  // Looked up before the new object is made, so the two cannot be confused, and removed after it,
  // so the intro is not left without one in between.
  object* old = w.first<object>();
  w.create<object>(320, 200, c.game);
  if (old) w.remove(*old);
}

// Brings back the state start_intro sets up for the scroller and the logo, but keeps the chosen
// scheme, the settings and the music as they are.
void cmd_reset_intro(controller& c) {
  Globals& g = c.g();
  rt::World& w = c.world();
  g.g_scrollertext = 1;
  g.c_demomode = 1;
  remove_scroller(w);
  for (object* o : w.each<object>()) w.remove(*o);
  show_gamepad_demo(w, 0);
  g.g_showlogo = 1;
  // The objects are already gone by now; on_timer would skip drawing the logo while one existed.
  c.timer[2] = 1;
  g.mSinusX = 0;
  c.timer[1] = kScrollerStartFrames;
}

// Each screen has its own way back: the intro ends the game, the index restarts it, and a puzzle
// returns to the index unless its banner is up.
void cmd_back(controller& c) {
  rt::World& w = c.world();
  const std::string s = c.screen();
  if (s == kScreenIntro) w.end_game();
  else if (s == kScreenIndex) w.restart_game();
  else if (on_puzzle_without_banner(c)) w.goto_screen(kScreenIndex);
}

void cmd_undo(controller& c) {
  if (!on_puzzle_without_banner(c)) return;
  // The numbers given to has_pressed_Fx follow the F keys in dispatch_puzzle, and are reported for
  // pad and pointer too. This one counts even if there is no move to take back.
  has_pressed_Fx(c.world(), 1);
  undo_undo_move(c);
}

void cmd_restart(controller& c) {
  if (!on_puzzle_without_banner(c)) return;
  has_pressed_Fx(c.world(), 2);
  // A copy taken before set_puzzle, so the moves survive whatever the new setup does to
  // mUndo_item.
  UndoHistory walked = c.mUndo_item;
  set_puzzle(c, c.mCurrentPuzzle);
  // Redo walks the attempt again, until a move replaces it; kept, it is not.
  undo_keep_for_redo(c, std::move(walked));
  attempt_restarted(c);
}

void cmd_to_index(controller& c) {
  if (on_puzzle_without_banner(c)) c.world().goto_screen(kScreenIndex);
}

void cmd_toggle_pad(controller& c) {
  if (!on_puzzle_without_banner(c) || c.g().mController != 5) return;
  // The fourth digit flips between 1 and 2: "1111" becomes "1112", then "1111" again. Any value
  // other than 1 goes to 1. The first three digits must be present, or the new one lands in an
  // earlier place.
  const int next = settings_digit(c.mSettings, 4) == 1 ? 2 : 1;
  c.mSettings = c.mSettings.substr(0, 3) + std::to_string(next);
  save_settings(c);
  show_gamepad(c);
  show_redcross(c);
  has_pressed_Fx(c.world(), 4);
}

void cmd_clear_record(controller& c) {
  if (!on_puzzle_without_banner(c)) return;
  // 999 stands for no record: puzzle_texts prints "NO RECORD" from that value up.
  c.mSave_Moves = 999;
  c.mSave_Time = 999;
  for (redcross* b : c.world().each<redcross>()) c.world().remove(*b);
  has_pressed_Fx(c.world(), 5);
  if (c.mCurrentPuzzle == kMadePuzzle) clear_made_record(c);
  else clearwrite_puzzle_save(c, c.mCurrentPuzzle);
  check_tutorial(c);
}

void cmd_music(controller& c) { switch_music(c); }

void cmd_redo(controller& c) {
  // The mSolved test covers the gap between the solving move and the banner, which on_step creates
  // later; the guard alone would still let a redo through.
  if (!on_puzzle_without_banner(c) || c.mSolved == 1) return;
  const Redone done = undo_redo_move(c);
  if (done == Redone::nothing) return;
  rt::World& w = c.world();
  // The tutorial counts it as the move it repeats, and a repeated solve is a solve.
  if (done == Redone::push) has_moved_box(w);
  has_player_moved(w);
  // A result of 1 makes the hub's on_step put up the banner.
  c.mSolved = check_solved(w);
}
void cmd_share(controller& c) { share_made_puzzle(c); }

void dispatch_input(controller& c) {
  const std::string s = c.screen();
  if (s == kScreenIntro) dispatch_intro(c);
  else if (s == kScreenIndex) dispatch_index(c);
  else if (s == kScreenPuzzle) dispatch_puzzle(c);
}

void pointer_pressed(controller& c) {
  rt::World& w = c.world();
  // Quit and music come before any screen test, so they work everywhere and a press on them does
  // not choose the pointer scheme on the intro.
  if (under_pointer<quit>(w)) {
    w.end_game();
    return;
  }
  if (under_pointer<music>(w)) {
    cmd_music(c);
    return;
  }
  const std::string s = c.screen();
  if (s == kScreenIntro) {
    set_controller(w, c.g(), kSchemePointer);
    if (const object* o = w.first<object>()) {
      if (o->mDemo == 1) {
        cmd_take_over_object(c);
      } else if (!over_demo_pad(w)) {
        cmd_reset_intro(c);
      }
    } else {
      w.goto_screen(kScreenIndex);
    }
    return;
  }
  // The index does nothing on a press: its entries open in pointer_released, once a swipe can be
  // told from a tap.
  if (s != kScreenPuzzle) return;
  // Under the banner a press anywhere goes to the index, whereas the confirm key removes the
  // banner.
  if (w.exists<solved>()) {
    w.goto_screen(kScreenIndex);
    return;
  }
  // Each test stands on its own, in this order. The figure is looked up at each arrow: the
  // restart button just above may have made a new one.
  if (under_pointer<undo>(w)) cmd_undo(c);
  if (under_pointer<redo>(w)) cmd_redo(c);
  if (under_pointer<restart>(w)) cmd_restart(c);
  if (under_pointer<index>(w)) cmd_to_index(c);
  if (under_pointer<gamepad>(w)) cmd_toggle_pad(c);
  if (under_pointer<redcross>(w)) cmd_clear_record(c);
  if (under_pointer<hint>(w)) cmd_hint(c);
  if (under_pointer<up>(w) && w.first<player>()) w.first<player>()->move_up();
  if (under_pointer<down>(w) && w.first<player>()) w.first<player>()->move_down();
  if (under_pointer<left>(w) && w.first<player>()) w.first<player>()->move_left();
  if (under_pointer<right>(w) && w.first<player>()) w.first<player>()->move_right();
  if (under_pointer<box>(w) || under_pointer<dot>(w) || under_pointer<background>(w)) {
    tap_on_board(c, w.mouse_x(), w.mouse_y());
  }
}

void pointer_released(controller& c) {
  rt::World& w = c.world();
  if (under_pointer<quit>(w)) {
    w.end_game();
    return;
  }
  if (c.screen() != kScreenIndex) return;
  const swiper* s = w.first<swiper>();
  if (!s || s->mState != swiper::kAtRest) return;
  // The page buttons stand over the right column's entries: a tap on one that turns no
  // page (up on the first, down on the last) must not open the entry beneath it.
  if (under_pointer<up>(w) || under_pointer<down>(w)) return;
  // Nor does the end of a swipe that found no page to turn to.
  if (s->mSwipeNoPage) return;
  if (cursor* entry = under_pointer<cursor>(w)) {
    // Set before the change of screen, because start_puzzle passes it to set_puzzle.
    c.mCurrentPuzzle = entry->mID;
    w.goto_screen(kScreenPuzzle);
  }
}

void handle_gamepad_notices(controller& c) {
  Globals& g = c.g();
  for (const rt::Notice& n : c.world().input().notices) {
    // The index goes straight into mGamepad, so a pad beyond the used slots is ignored.
    if (n.pad_index < 0 || n.pad_index >= kGamepadSlotsUsed) continue;
    if (n.event_type == "gamepad discovered") g.mGamepad[n.pad_index] = 1;
    else if (n.event_type == "gamepad lost") g.mGamepad[n.pad_index] = 0;
  }
}

}  // namespace tv
