#pragma once
// A tracker module ready to play: parsed once, rendered as 48 kHz float stereo, looping
// for ever. Knows nothing of which game plays it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rt {

constexpr int kMixRate = 48000;

class ModulePlayer {
 public:
  // Parses a module; on failure returns null and says why in *error. Without `measure`
  // the load is several times quicker but duration_seconds() is not to be asked.
  static std::unique_ptr<ModulePlayer> load(const std::vector<std::uint8_t>& bytes, std::string* error,
                                            bool measure = true);
  ~ModulePlayer();
  ModulePlayer(const ModulePlayer&) = delete;
  ModulePlayer& operator=(const ModulePlayer&) = delete;

  // Fills `frames` interleaved left/right pairs; the song starts over at its end, so
  // every frame asked for is filled.
  void render(float* interleaved, std::size_t frames);
  // One pass of the song, up to the point where it starts over.
  double duration_seconds() const;
  double position_seconds() const;

 private:
  struct Impl;
  explicit ModulePlayer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A file read whole; empty when it cannot be read.
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);

}  // namespace rt
