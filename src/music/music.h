#pragma once
// Each screen's background music, its switch in the settings and the button that shows
// and flips it.
#include <array>
#include <nlohmann/json.hpp>

#include "runtime/canvas.h"
#include "runtime/instance.h"
#include "state/controller_state.h"

namespace tv {

// The tracks by their number in the puzzle rotation (entry 0 unused); 1 is also the
// intro's, 2 the index's.
inline constexpr std::array<const char*, 6> kMusicTracks = {"", "welcome", "bonfire", "shifter",
                                                            "wingsofdeath", "futbol"};
inline constexpr int kMusicKindIntro = 1;
inline constexpr int kMusicKindIndex = 2;
inline constexpr int kMusicKindPuzzle = 0;

// 1 starts the intro track, 2 the index track, anything else the next puzzle track after
// mLastMusic (a random one while it is -1). Every start first stops all sound.
void start_music(ControllerState& c, int kind);
// 1 if the music of screen n (1 intro, 2 index, 3 puzzle) is on, else 0.
int get_music_setting(const ControllerState& c, int n);
// Creates the music button if there is none and shows it on (any s but 0) or off.
void show_music_button(ControllerState& c, int s);
// Flips the current screen's music, its button and its setting, and saves the settings.
// On the puzzle screen nothing happens while the solved banner is up.
void switch_music(ControllerState& c);
// The music of a screen that is starting: its track and the button on, or silence and the
// button off.
void start_screen_music(ControllerState& c, const std::string& screen);

// The button: frame 0 off, frame 1 on. On the index it keeps its place on screen.
class music : public rt::Instance {
 public:
  const char* kind() const override { return "music"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override { f["dY"] = dY; }

  double dY = 0;  // the y it was created at

 private:
  void follow_view();
};

}  // namespace tv
