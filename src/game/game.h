#pragma once
// The game's one entry for every front end: what to create when the game starts, and
// its whole state as JSON.
#include <nlohmann/json.hpp>

#include "runtime/world.h"
#include "state/game_data.h"

namespace tv {

constexpr const char* kTitle = "Torvelo";
constexpr const char* kAppName = "torvelo";
constexpr const char* kPuzzleFile = "Torvelo.txt";
constexpr rt::Rgb kBackgroundColour = 0x101830;

// Creates the controller, anew at every restart; the game object lives outside the world.
rt::World::GameStart game_start(Game& game);

nlohmann::json dump_state(const rt::World& world, const Game& game);

}  // namespace tv
