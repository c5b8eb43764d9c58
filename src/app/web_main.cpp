// The game in a web page: the assets are packed into the page's file system, the
// storage folder is filled from IndexedDB by the page before this runs, and the music is
// fetched by the page from the site's music folder.
#include <cstdio>

#include "game/game.h"
#include "runtime/web/browser/web_app.h"

namespace {
tv::Game game;  // outlives main: the browser runs the frames after main returns
}

int main() {
  rt::Assets assets = rt::Assets::load("/assets");
  for (const auto& problem : assets.problems()) std::printf("Torvelo: %s\n", problem.c_str());
  rt::web::run_web({"/save", "music"}, std::move(assets), tv::game_start(game));
  return 0;
}
