#pragma once
// Plays a named track from a folder of tracker modules ("NAME.mod"), one at a time,
// looping. The game thread asks; the sound thread mixes. They meet only for a pointer
// swap under a lock, so the sound thread never waits longer than that, never allocates,
// frees or reads a file: modules are read and parsed on the game thread and the player
// the sound thread lets go of is freed there too.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <vector>

#include "runtime/module_player.h"
#include "runtime/services.h"

namespace rt {

class MusicMixer : public Audio {
 public:
  // Faults (a module missing or damaged) are told once per track on `log`.
  MusicMixer(std::filesystem::path folder, std::ostream& log);
  ~MusicMixer() override;

  void play_loop(const std::string& track, double volume, int priority) override;
  void set_volume(const std::string& track, double volume) override;
  void stop_all() override;
  std::optional<std::string> current_track() const override { return track_; }
  double current_volume() const override { return volume_; }

  // The sound thread: fills `frames` interleaved stereo frames.
  void mix(float* interleaved, std::size_t frames);

 private:
  void hand_over(std::unique_ptr<ModulePlayer> next);

  std::filesystem::path folder_;
  std::ostream& log_;
  std::map<std::string, std::vector<std::uint8_t>> files_;  // read once per track
  std::set<std::string> reported_;
  std::optional<std::string> track_;
  double volume_ = 0;

  std::atomic<float> gain_{0.0f};
  std::mutex swap_;
  // Under swap_: the player waiting to be taken up, and the one the sound thread let go.
  bool has_pending_ = false;
  ModulePlayer* pending_ = nullptr;
  ModulePlayer* retired_ = nullptr;
  // The sound thread's own.
  ModulePlayer* active_ = nullptr;
};

}  // namespace rt
