#pragma once
// Plays a named track from a folder of tracker modules ("NAME.mod"), one at a time,
// looping. The game thread asks; the sound thread mixes. They meet only for a pointer
// swap under a lock, so the sound thread never waits longer than that, never allocates,
// frees or reads a file: modules are read and parsed on the game thread and the player
// the sound thread lets go of is freed there too.
//
// A track fades in over its first kMusicRampFrames and out over as many after a stop; a
// change of track crosses over in that time. Music cut off mid-wave steps straight to
// silence, which is heard as a click; the ramp is short enough to be heard as a cut.
#include <array>
#include <cstddef>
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

constexpr std::size_t kMusicRampFrames = kMixRate / 200;  // 5 ms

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

  // The sound thread: fills `frames` interleaved stereo frames. What is asked before a
  // call sounds from that call's first frame, unless the track before is still fading
  // out (only with buffers shorter than the ramp): then it waits for the next call.
  void mix(float* interleaved, std::size_t frames);

 private:
  // A player as the sound thread sounds it: `ramp` frames into its fade, out of
  // kMusicRampFrames; full once it gets there, silent back at 0.
  struct Voice {
    ModulePlayer* player = nullptr;
    float volume = 0;
    std::size_t ramp = 0;
  };
  void hand_over(std::unique_ptr<ModulePlayer> next, float volume);
  void set_gain(float volume);

  std::filesystem::path folder_;
  std::ostream& log_;
  std::map<std::string, std::vector<std::uint8_t>> files_;  // read once per track
  std::set<std::string> reported_;
  std::optional<std::string> track_;
  double volume_ = 0;

  std::mutex swap_;
  // Under swap_: the player waiting to be taken up and its volume, the volume of the one
  // playing, and the one the sound thread let go.
  bool has_pending_ = false;
  ModulePlayer* pending_ = nullptr;
  float pending_volume_ = 0;
  float playing_volume_ = 0;
  ModulePlayer* retired_ = nullptr;
  // The sound thread's own: the track fading in or playing, the one fading out (kept,
  // silent, until it can be let go), and room to render the fade-out beside the other.
  Voice playing_;
  Voice leaving_;
  std::array<float, 2 * kMusicRampFrames> fade_out_{};
};

}  // namespace rt
