#pragma once
// A small built-in font so menus and messages can draw text without any asset file.
#include "runtime/canvas.h"

namespace rt {

// Fixed-width 6x10 cells covering printable ASCII (32..126). The glyph sprite lives in static
// storage, so the returned font stays valid for the whole program.
Font default_font();

}  // namespace rt
