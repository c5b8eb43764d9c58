/*
 * Supplies the callback that fills a starting world with its controller, and gathers a world and
 * its Game into one JSON object. The dump takes platform, audio and storage values first, then the
 * globals, then makes one pass over the instances that both lists them and picks out the
 * controller.
 */
#include "game/game.h"

#include "attempt/attempt_file.h"
#include "shell/controller.h"

#include "help/help_search.h"

namespace tv {

rt::World::GameStart game_start(Game& game) {
  // The callback keeps a reference, so the Game must outlive whatever holds the callback.
  return [&game](rt::World& world) {
    world.background = kBackgroundColour;
    // Stored before the controller is created, so code run by its creation finds the folder set.
    game.assets_folder = world.assets().folder().string();
    world.create<controller>(0, 0, game);
  };
}

namespace {

nlohmann::json timers_of(const rt::Instance& i) {
  nlohmann::json t = nlohmann::json::array();
  for (int v : i.timer) t.push_back(v);
  return t;
}

// A dump shows the files as far as anyone reads them in a dump; a file of any size
// costs no more than this.
constexpr std::size_t kDumpedFileBytes = std::size_t{1} << 20;

// A read that gives nothing becomes null, which a reader of the dump can tell from the empty
// string of an empty text.
nlohmann::json file_or_null(const rt::Storage& storage, const char* name) {
  auto text = storage.read_text(name, kDumpedFileBytes);
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json dump_state(const rt::World& world, const Game& game) {
  nlohmann::json d;
  d["frame"] = world.frame();
  d["screen"] = world.screen();
  d["ended"] = world.ended();
  d["restarts"] = world.restarts();
  d["view_y"] = world.view_y;
  d["fullscreen"] = world.platform().fullscreen;
  // Tells only whether a pointer sprite is set, not which one.
  d["pointer_image"] = !world.platform().pointer_sprite.empty();
  auto track = world.audio().current_track();
  d["music"] = {{"track", track ? nlohmann::json(*track) : nlohmann::json(nullptr)},
                {"volume", world.audio().current_volume()}};
  d["files"] = {{"torvelo.sav", file_or_null(world.storage(), "torvelo.sav")},
                {"torvelo.ini", file_or_null(world.storage(), "torvelo.ini")},
                {kAttemptFile, file_or_null(world.storage(), kAttemptFile)},
                {"torvelo.made", file_or_null(world.storage(), "torvelo.made")}};
  const auto& shared = world.platform().last_shared;
  // Pairs that begin with a string make the JSON library build an object here, not an array of
  // arrays.
  d["shared"] = shared ? nlohmann::json{{"text", shared->text}, {"fragment", shared->fragment}}
                       : nlohmann::json(nullptr);

  const Globals& g = game.g;
  nlohmann::json pads = nlohmann::json::array();
  for (int v : g.mGamepad) pads.push_back(v);
  d["globals"] = {{"mDebug", g.mDebug},           {"mOS", g.mOS},
                  {"mGamepadMax", g.mGamepadMax}, {"mGamepad", pads},
                  {"mGamepadID", g.mGamepadID},   {"mGamepadDescr", g.mGamepadDescr},
                  {"mController", g.mController}, {"mLockButtons", g.mLockButtons},
                  {"g_scrollertext", g.g_scrollertext}, {"c_demomode", g.c_demomode},
                  {"mSinusX", g.mSinusX},         {"g_showlogo", g.g_showlogo}};

  // Stays null when no instance is a controller; the loop also uses it as the mark that none has
  // been found yet.
  d["controller"] = nullptr;
  nlohmann::json instances = nlohmann::json::array();
  for (const rt::Instance* i : world.all()) {
    nlohmann::json fields = nlohmann::json::object();
    i->dump_fields(fields);
    // The first controller met is kept and later ones are passed over. Its fields are copied, so
    // the timers join them here while the instance list keeps timers beside the fields.
    if (!d["controller"].is_object() && std::string(i->kind()) == "controller") {
      nlohmann::json c = fields;
      c["timers"] = timers_of(*i);
      d["controller"] = c;
    }
    instances.push_back({{"kind", i->kind()},
                         {"x", i->x},
                         {"y", i->y},
                         {"image_index", i->image_index},
                         {"active", i->active()},
                         {"timers", timers_of(*i)},
                         {"fields", fields}});
  }
  d["instances"] = instances;
  d["help"] = help_state(world);
  return d;
}

}  // namespace tv
