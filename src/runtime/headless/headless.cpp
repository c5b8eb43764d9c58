#include "runtime/headless/headless.h"

namespace rt {

namespace {

// Frames run as fast as the machine goes: a disk written at every change would set their
// pace. What the game hands the file writer is written at a flush, a suspend or the end.
Platform written_at_flush(Platform platform) {
  platform.file_writes = FileWrites::at_flush;
  return platform;
}

}  // namespace

Headless::Headless(Assets assets, Storage storage, Platform platform, std::uint64_t seed)
    : world_(std::make_unique<World>(std::move(assets), std::move(storage), audio_,
                                     written_at_flush(std::move(platform)), seed)) {
  Platform& p = world_->platform();
  if (!p.share_sink) p.share_sink = [this](const SharedText& shared) { clipboard_ = shared.text; };
  if (!p.paste_sink) p.paste_sink = [this] { paste_asked_ = true; };
}

int Headless::run(int n) {
  int ran = 0;
  for (; ran < n && !world_->ended(); ++ran) {
    world_->run_frame(input_);
    input_.next_frame();
    // Asked for in this frame, so it comes with the next.
    if (paste_asked_ && clipboard_) input_.pasted = *clipboard_;
    paste_asked_ = false;
  }
  return ran;
}

}  // namespace rt
