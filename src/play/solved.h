#pragma once
// Solve detection, the puzzle clock and the banner that announces a solve.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "runtime/instance.h"
#include "runtime/world.h"

namespace tv {

class ControllerState;

// 1 when every box has a target one pixel inside its top-left corner, else 0.
int check_solved(const rt::World& world);

// The banner's text for a number of moves and seconds: "SOLVED IN 27 MOVES IN 01:05".
std::string solved_text(long long moves, long long seconds);

// One tick of the clock (the hub's timer 0): counts a second and sets itself again,
// except once the banner is up or the clock has reached 999.
void clock_tick(ControllerState& c);

// Stands at the bottom of the view while a solved puzzle is shown. Creating it writes the
// puzzle's record; removing it leads back to the index.
class solved : public rt::Instance {
 public:
  const char* kind() const override { return "solved"; }
  void on_create() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_destroy() override;
};

}  // namespace tv
