#pragma once
// The browser backend: the view in a <canvas>, keyboard, mouse, touch and the Gamepad API
// through Emscripten's html5.h, the storage folder on IndexedDB, music by the page's
// module player. The frames are paced by the browser's animation frames.
#include <string>

#include "runtime/world.h"

namespace rt::web {

struct WebOptions {
  std::string storage_folder;  // filled from IndexedDB by the page before main runs
  std::string music_folder;    // the modules, <track>.mod: a folder of the site, fetched by the page
};

// Hands the frame loop to the browser and returns; the game runs on in its callbacks.
void run_web(const WebOptions& options, Assets assets, World::GameStart game_start);

}  // namespace rt::web
