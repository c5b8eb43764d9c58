/*
 * Starts, stops and flips the looping track of a screen. Whether a screen has music is a digit in
 * mSettings: start_screen_music reads it when a screen starts, while switch_music flips it,
 * rebuilds the string and saves. Both use start_music to choose the track and show_music_button to
 * keep the button's frame in step.
 */
#include "music/music.h"

#include "input/touch_buttons.h"
#include "play/solved.h"
#include "records/settings_file.h"
#include "tutorial/tutorial.h"

namespace tv {
namespace {

void play_track(ControllerState& c, int number) {
  rt::Audio& audio = c.world().audio();
  audio.stop_all();
  audio.play_loop(kMusicTracks[number], 1.0, 100);
}

}  // namespace

void start_music(ControllerState& c, int kind) {
  if (kind == kMusicKindIntro) {
    play_track(c, 1);
    return;
  }
  if (kind == kMusicKindIndex) {
    play_track(c, 2);
    return;
  }
  // While a rotation is under way each start steps on by one; after track 5 the increment gives 6,
  // which wraps to 1.
  if (c.mLastMusic == -1) {
    c.mLastMusic = c.world().random().range(1, 5);
  } else if (++c.mLastMusic > 5) {
    c.mLastMusic = 1;
  }
  play_track(c, c.mLastMusic);
}

int get_music_setting(const ControllerState& c, int n) {
  if (n < 1 || n > 3) return 0;
  return settings_digit(c.mSettings, n);
}

void show_music_button(ControllerState& c, int s) {
  music* button = c.world().first<music>();
  if (!button) button = &c.world().create<music>(544, 16);
  button->image_index = s == 0 ? 0 : 1;
}

void switch_music(ControllerState& c) {
  // Slot 0 is a filler, so the screen number 1 to 3 indexes m directly.
  int m[4] = {0, get_music_setting(c, 1), get_music_setting(c, 2), get_music_setting(c, 3)};
  const int v = get_virtualgamepad_setting(c);
  const std::string s = c.screen();
  int screen = 0;
  int kind = 0;
  if (s == kScreenIntro) {
    screen = 1;
    kind = kMusicKindIntro;
  } else if (s == kScreenIndex) {
    screen = 2;
    kind = kMusicKindIndex;
  } else if (s == kScreenPuzzle) {
    if (c.world().exists<solved>()) return;
    screen = 3;
    kind = kMusicKindPuzzle;
  } else {
    return;
  }
  if (m[screen] == 1) {
    m[screen] = 0;
    c.world().audio().stop_all();
    show_music_button(c, 0);
  } else {
    m[screen] = 1;
    start_music(c, kind);
    show_music_button(c, 1);
  }
  // The string is rebuilt whole, so v is carried over as its fourth digit. With 1, 0, 1 stored,
  // switching the puzzle music off gives 100 followed by v.
  c.mSettings = std::to_string(m[1]) + std::to_string(m[2]) + std::to_string(m[3]) + std::to_string(v);
  if (screen == 3) has_pressed_Fx(c.world(), 6);
  save_settings(c);
}

void start_screen_music(ControllerState& c, const std::string& screen) {
  const int n = screen == kScreenIntro ? 1 : screen == kScreenIndex ? 2 : 3;
  if (get_music_setting(c, n) == 1) {
    // Makes the puzzle screen open on a random track; switch_music leaves mLastMusic alone, so off
    // and on again moves to the next one.
    if (n == 3) c.mLastMusic = -1;
    start_music(c, n == 1 ? kMusicKindIntro : n == 2 ? kMusicKindIndex : kMusicKindPuzzle);
    show_music_button(c, 1);
  } else {
    c.world().audio().stop_all();
    show_music_button(c, 0);
  }
}

void music::on_create() {
  sprite = &world().sprite("music");
  image_speed = 0;
  dY = y;
}

void music::follow_view() {
  if (world().screen() == kScreenIndex) y = world().view_y + dY;
}

void music::on_step() { follow_view(); }

void music::on_draw(rt::Canvas& canvas) {
  // Repeated from on_step, so a view that moved in between still finds the button at its offset.
  follow_view();
  rt::Instance::on_draw(canvas);
  const ControllerState& c = ctl(world());
  const int scheme = c.g().mController;
  // The right shoulder button under the pad schemes, F6 under the keyboard.
  const char* hint = scheme >= 1 && scheme <= 4 ? ")" : scheme == 0 ? "^" : nullptr;
  if (hint) canvas.text(c.game.font_buttons, x - 16, y + 4, hint);
}

}  // namespace tv
