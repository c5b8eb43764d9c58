#pragma once
// Diagnostic lines, "DEBUG : " and the message, only while mDebug is 1.
#include <string_view>

#include "runtime/world.h"
#include "state/globals.h"

namespace tv {

void debug_message(rt::World& world, const Globals& g, std::string_view message);

}  // namespace tv
