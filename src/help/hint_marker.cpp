/*
 * Keeps at most one arrow on the board, one cell from the figure in the direction of the move,
 * until its timer runs out or hide_hint() removes it.
 */
#include "help/hint_marker.h"

#include <cctype>

#include "help/help_search.h"
#include "solver/board.h"

namespace tv {

void hint_marker::on_create() {
  depth = kHelpDepth;
  image_index = 0;
  image_speed = kMarkerSpeed;  // as the tutorial's arrows turn
  timer[0] = kHintFrames;
}

void hint_marker::on_timer(int n) {
  if (n == 0) world().remove(*this);
}

void hide_hint(rt::World& world) {
  for (hint_marker* m : world.each<hint_marker>()) world.remove(*m);
}

void show_hint(rt::World& world, char move, int player_cell) {
  // In the order of solver::kStepLetter: d indexes both, so the two must change together.
  static constexpr const char* kArrows[4] = {"tutcursorL", "tutcursorU", "tutcursorR", "tutcursorD"};
  const char step = static_cast<char>(std::tolower(static_cast<unsigned char>(move)));
  int d = -1;
  for (int i = 0; i < 4; ++i) {
    if (step == solver::kStepLetter[static_cast<std::size_t>(i)]) d = i;
  }
  const int cell = d < 0 ? -1 : solver::neighbour(player_cell, d);
  // Returning before hide_hint() leaves an arrow already shown in place when the letter or the
  // neighbouring cell is no use.
  if (cell < 0) return;
  hide_hint(world);
  hint_marker& m = world.create<hint_marker>(help::corner_x(cell), help::corner_y(cell));
  m.sprite = &world.sprite(kArrows[d]);
}

}  // namespace tv
