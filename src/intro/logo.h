#pragma once
// The title in block letters, one box per "#" of a four-row bitmap.
#include <array>
#include <string_view>

#include "runtime/world.h"

namespace tv {

// "#" a box, "." the narrow gap between two letters, a blank an empty cell.
inline constexpr std::array<std::string_view, 4> kLogoRows = {
    "###.###.###.# #.###.# .###",
    " # .# #.# #.# #.#  .# .# #",
    " # .# #.## .# #.## .# .# #",
    " # .###.# #. # .###.##.###",
};

constexpr double kLogoLeft = 32;
constexpr double kLogoTop = 72;
constexpr double kLogoCell = 24;  // half the box image: a box's step and the row pitch
constexpr double kLogoGap = 16;   // a third of the box image

// Builds a logo over whatever boxes are still on screen.
void draw_logo(rt::World& world);

}  // namespace tv
