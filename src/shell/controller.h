#pragma once
// The hub: lives through every screen, holds the game's state, starts each screen,
// runs its timers and the per-frame housekeeping.
#include <string>

#include "runtime/canvas.h"
#include "runtime/instance.h"
#include "runtime/world.h"
#include "state/controller_state.h"

namespace tv {

class controller : public ControllerState {
 public:
  explicit controller(Game& game);
  const char* kind() const override { return "controller"; }

  void on_create() override;
  void on_screen_start() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(rt::Canvas& canvas) override;
  void on_pointer_pressed() override;
  void on_pointer_released() override;

 private:
  void start_intro();
  void start_index();
  void start_puzzle();
};

// The hub as the shell knows it: the one ControllerState there is, with its behaviour.
controller& hub(rt::World& world);
controller& hub(ControllerState& state);

// A stored view top turned into the top of a page: multiples of 400 stay, others round
// to the nearest page, negatives to the first, at most the ninth.
double normalise_view_y(double view_y);

}  // namespace tv
