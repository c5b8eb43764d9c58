/*
 * Steps a World in a loop with one Input, clearing its one-time events between frames; audio_ is
 * declared before world_, so it outlives it.
 */
#include "runtime/headless/headless.h"

namespace rt {

Headless::Headless(Assets assets, Storage storage, Platform platform, std::uint64_t seed)
    : world_(std::make_unique<World>(std::move(assets), std::move(storage), audio_,
                                     std::move(platform), seed)) {}

int Headless::run(int n) {
  int ran = 0;
  for (; ran < n && !world_->ended(); ++ran) {
    world_->run_frame(input_);
    input_.next_frame();
  }
  return ran;
}

}  // namespace rt
