#pragma once
// The overlay that teaches the controls on the first puzzle: nine hints in turn, arrows
// beside the figure, markers on the boxes and a pointer at the button a hint names. Moves
// and commands tell it what the player did; it reads the board itself each frame.
#include <nlohmann/json.hpp>

#include "runtime/instance.h"
#include "runtime/world.h"

namespace tv {

class ControllerState;

// The arrows and box markers lie over the figure and the boxes, and turn through their
// frames at this pace; the help's hint arrow is one of them.
constexpr int kMarkerDepth = 30;
constexpr double kMarkerSpeed = 0.05;

// An arrow on a cell beside the figure, or a marker on a box.
class tutcursor : public rt::Instance {
 public:
  const char* kind() const override { return "tutcursor"; }
  void on_create() override;
  // Shows the image by name, keeping the animation where it is.
  void show(const char* image_name, double at_x, double at_y);
  void hide();
};

// The pointer at the button or glyph that the hint speaks of; its tip is its position.
class cursor_help : public rt::Instance {
 public:
  const char* kind() const override { return "cursor_help"; }
  void on_create() override;
  void hide();
};

class tutorial : public rt::Instance {
 public:
  const char* kind() const override { return "tutorial"; }
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override;

  int mHint = 1;
  int mHasPlayerMoved = 0;
  int mHasMovedBox = 0;
  int mF1Pressed = 0;
  int mF2Pressed = 0;
  int mF4Pressed = 0;
  int mF5Pressed = 0;
  int mF6Pressed = 0;
  int mAlarm = 5;
  double mZoom = 1;
  double mAddZoom = 0.1;
  double mZoomDelta = 0.2;
  tutcursor* mID1 = nullptr;
  tutcursor* mID2 = nullptr;
  tutcursor* mID3 = nullptr;
  tutcursor* mID4 = nullptr;
  cursor_help* mID5 = nullptr;

 private:
  void advance(const ControllerState& c);
  void place_markers();
  void place_pointer(const ControllerState& c);
  void go_quiet();
};

// Where the overlay stands still before the figure's step count runs away.
constexpr int kMaxCountedSteps = 100;
// Puzzle 1 teaches until it is solved in this many moves or fewer.
constexpr int kTutorialMoves = 10;

// Creates the overlay on puzzle 1 while its record is above 10 moves (or missing).
void check_tutorial(ControllerState& c);
// The figure made a step (a push included).
void has_player_moved(rt::World& world);
// The figure pushed a box.
void has_moved_box(rt::World& world);
// A command took effect: 1 undo, 2 restart, 4 virtual gamepad, 5 clear record, 6 music.
void has_pressed_Fx(rt::World& world, int command);
// Clears the step count, the push and the five command flags.
void init_tutorial_Fx_vars(tutorial& t);

}  // namespace tv
