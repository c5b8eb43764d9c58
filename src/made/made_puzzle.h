#pragma once
// The made puzzle on the puzzle screen: it is made there, a slice of the maker's work a
// frame, while the screen says so and the clock waits; then its board is laid out as any
// puzzle's, and its solve is kept in the made puzzles' file.
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "maker/maker.h"
#include "runtime/instance.h"
#include "state/controller_state.h"

namespace tv {

// The maker's work per frame, in positions of its searches: a fixed amount, never a time,
// so that a replay makes its puzzle in the same frames on any machine. In the web build on
// a CPU four times slower a slice of this much took 1.2 ms on average and 99 in 100 within
// 2.8 ms; a hard puzzle takes a median of 148 frames (docs/puzzles.md, "In the game").
constexpr std::size_t kMakingWorkPerFrame = 8'000;

class made_puzzle : public rt::Instance {
 public:
  const char* kind() const override { return "made_puzzle"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override;

  bool making() const { return making_; }
  // The share command was given under the banner.
  void note_shared() { shared_ = true; }

 private:
  void lay_out();

  maker::PuzzleMaker maker_;
  std::string difficulty_;  // as the side panel says it, read from the code once
  bool making_ = false;
  bool recorded_ = false;
  bool shared_ = false;
  int frames_ = 0;
};

// At the start of the puzzle screen while the hub plays a made puzzle.
void start_made_puzzle(ControllerState& c);
// Whether the puzzle screen's made puzzle is still being made.
bool made_puzzle_making(const rt::World& world);

}  // namespace tv
