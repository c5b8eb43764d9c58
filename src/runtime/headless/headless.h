#pragma once
// Runs the engine with no window and no device, as fast as asked: for tests and the
// replay tool. Input is whatever the caller sets between frames. The world's file writer
// writes at a flush (world().writer().flush(), a suspend, the end of the run). Its
// clipboard is a text of its own: what the game shares lands there, and a paste the game
// asks for brings it in the next frame (unless the platform given came with sinks of its
// own). The date is whatever the platform given says, none by default.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/world.h"

namespace rt {

class Headless {
 public:
  Headless(Assets assets, Storage storage, Platform platform, std::uint64_t seed = 1);
  // The platform's sinks hold on to this one.
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  World& world() { return *world_; }
  const World& world() const { return *world_; }
  SilentAudio& audio() { return audio_; }
  // The input the next frame sees; things that happen once are cleared after each frame.
  Input& input() { return input_; }

  void start(World::GameStart game_start) { world_->start(std::move(game_start)); }
  // Runs up to n frames; stops early when the game ends. Returns the frames run.
  int run(int n = 1);

  const std::optional<std::string>& clipboard() const { return clipboard_; }
  void set_clipboard(std::string text) { clipboard_ = std::move(text); }

 private:
  SilentAudio audio_;
  std::optional<std::string> clipboard_;
  bool paste_asked_ = false;
  std::unique_ptr<World> world_;
  Input input_;
};

}  // namespace rt
