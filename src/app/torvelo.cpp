// The desktop game: finds its assets and runs in a window.
#include <iostream>

#include "game/game.h"
#include "runtime/sdl/sdl_app.h"

int main(int /*argc*/, char** argv) {
  auto candidates = rt::asset_candidates(argv[0], tv::kAppName);
  auto folder = rt::find_assets(candidates, tv::kPuzzleFile);
  if (!folder) {
    std::cerr << "Torvelo cannot find its assets (the puzzle file " << tv::kPuzzleFile
              << " and the images). It looked in:\n";
    for (const auto& c : candidates) std::cerr << "  " << c.string() << "\n";
    return 1;
  }
  rt::Assets assets = rt::Assets::load(*folder);
  for (const auto& problem : assets.problems()) std::cerr << "Torvelo: " << problem << "\n";
  tv::Game game;
  rt::DesktopOptions options{tv::kTitle, tv::kAppName, "icon", 0x000000};
  return rt::run_desktop(options, std::move(assets), tv::game_start(game));
}
