#pragma once
// Runs the engine with no window and no device, as fast as asked: for tests and the
// replay tool. Input is whatever the caller sets between frames. The world's file writer
// writes at a flush (world().writer().flush(), a suspend, the end of the run).
#include <cstdint>
#include <memory>

#include "runtime/world.h"

namespace rt {

class Headless {
 public:
  Headless(Assets assets, Storage storage, Platform platform, std::uint64_t seed = 1);

  World& world() { return *world_; }
  const World& world() const { return *world_; }
  SilentAudio& audio() { return audio_; }
  // The input the next frame sees; things that happen once are cleared after each frame.
  Input& input() { return input_; }

  void start(World::GameStart game_start) { world_->start(std::move(game_start)); }
  // Runs up to n frames; stops early when the game ends. Returns the frames run.
  int run(int n = 1);

 private:
  SilentAudio audio_;
  std::unique_ptr<World> world_;
  Input input_;
};

}  // namespace rt
