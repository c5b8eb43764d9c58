#pragma once
// Walking and pushing: the two board queries that moves rest on. The move handlers are
// members of `player` (play/pieces.h).
#include "play/pieces.h"
#include "runtime/world.h"

namespace tv {

// Directions as angles in degrees.
constexpr int kRight = 0;
constexpr int kUp = 90;
constexpr int kLeft = 180;
constexpr int kDown = 270;

// 1 when neither a box nor a wall covers (x + offset, y + offset), else 0. Offset 1 probes
// just inside a cell whose corner is (x, y); offset 0 takes the point as it is.
int is_place_free(const rt::World& world, double x, double y, double offset);

// The box covering (x + 1, y + 1) when the cell beyond it in the direction is free;
// nullptr when there is no box there or it cannot move.
box* get_ID_movable_box(const rt::World& world, double x, double y, int direction);

}  // namespace tv
