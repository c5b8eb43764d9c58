#pragma once
// The hint on the board: the tutorial's arrow, pointing the way of the next move, on the
// cell the figure should step to. It stays until the next move or for three seconds.
#include "runtime/instance.h"
#include "runtime/world.h"

namespace tv {

// Three seconds at sixty frames a second.
constexpr int kHintFrames = 180;

class hint_marker : public rt::Instance {
 public:
  const char* kind() const override { return "hint_marker"; }
  void on_create() override;
  void on_timer(int n) override;
};

// Shows the arrow for a move ("l u r d", pushes in capitals) of the figure on that cell,
// replacing any arrow shown before.
void show_hint(rt::World& world, char move, int player_cell);
// Takes the arrow away, if one is shown.
void hide_hint(rt::World& world);

}  // namespace tv
