// The desktop game: finds its assets and runs in a window.
#include <filesystem>
#include <iostream>

#include "game/game.h"
#include "runtime/sdl/sdl_app.h"
#include "runtime/sdl/start_trace.h"

// Started from a menu the game is called by its bare name, which says nothing of where it
// lies; the system knows.
std::filesystem::path this_executable(const char* argv0) {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec || path.empty() ? std::filesystem::path(argv0) : path;
}

int main(int /*argc*/, char** argv) {
  rt::start_mark("main");
  auto candidates = rt::asset_candidates(this_executable(argv[0]), tv::kAppName);
  auto folder = rt::find_assets(candidates, tv::kPuzzleFile);
  if (!folder) {
    std::cerr << "Torvelo cannot find its assets (the puzzle file " << tv::kPuzzleFile
              << " and the images). It looked in:\n";
    for (const auto& c : candidates) std::cerr << "  " << c.string() << "\n";
    return 1;
  }
  // Only the list: each image is read when the game first asks for it, or once the
  // first frame is on screen.
  rt::Assets assets = rt::Assets::list(*folder);
  rt::start_mark("assets_listed");
  tv::Game game;
  rt::DesktopOptions options{tv::kTitle, tv::kAppName, "icon", 0x000000};
  return rt::run_desktop(options, std::move(assets), tv::game_start(game));
}
