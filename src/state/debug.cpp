/*
 * Tests mDebug before building the string, so a silent call costs little.
 */
#include "state/debug.h"

#include <string>

namespace tv {

void debug_message(rt::World& world, const Globals& g, std::string_view message) {
  if (g.mDebug != 1) return;
  world.platform().debug_line("DEBUG : " + std::string(message));
}

}  // namespace tv
