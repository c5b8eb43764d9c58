#pragma once
// The desktop backend: a resizable window, keyboard, mouse, touch, game controllers and
// sound through SDL2, the view scaled to the window with its aspect kept.
#include <string>

#include "runtime/world.h"

namespace rt {

struct DesktopOptions {
  std::string title;        // the window's title
  std::string app_name;     // names the per-user storage folder
  std::string icon_sprite;  // the window icon, from the assets
  Rgb letterbox = 0x000000;
};

// Runs until the window closes or the game ends; returns the process exit status. The
// game starts while the window opens. Images of `assets` still unread when the first
// frame is on screen are read then, and those that cannot be read named on stderr.
int run_desktop(const DesktopOptions& options, Assets assets, World::GameStart game_start);

}  // namespace rt
