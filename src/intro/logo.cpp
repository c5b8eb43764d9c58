/*
 * Walks the bitmap row by row and creates a boxlogo for each "#"; a "." advances x by 16, any
 * other character by 24.
 */
#include "intro/logo.h"

#include "intro/boxlogo.h"

namespace tv {

void draw_logo(rt::World& world) {
  double y = kLogoTop;
  for (std::string_view row : kLogoRows) {
    double x = kLogoLeft;
    for (char ch : row) {
      if (ch == '#') world.create<boxlogo>(x, y);
      x += ch == '.' ? kLogoGap : kLogoCell;
    }
    y += kLogoCell;
  }
}

}  // namespace tv
