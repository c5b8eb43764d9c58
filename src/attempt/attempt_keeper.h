#pragma once
// Keeps the attempt on the open puzzle beyond the program's end. After every move (a step,
// a push, an undo, a redo, the hint's way back) the whole attempt goes to the world's file
// writer, which writes it off the frame; and once more, clock and all, when the program is
// told it may end now (window closing, page hidden). Opening the puzzle again after a start
// brings it back. Leaving for the index, a restart and a solve end it: the file goes, if it
// holds this attempt. A file that is damaged, of another puzzle file or puzzle, or that does
// not replay is left as it is and the puzzle opens fresh.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/instance.h"

namespace tv {

class ControllerState;

class attempt_keeper : public rt::Instance {
 public:
  const char* kind() const override { return "attempt_keeper"; }
  bool persistent() const override { return true; }
  void on_screen_start() override;
  void on_step() override;
  void on_suspend() override;
  void on_timer(int n) override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override;

  // The puzzle screen has laid its board out: a kept attempt of this puzzle comes back.
  void puzzle_opened();
  // The restart command has laid the board out afresh.
  void restarted();
  // The file holds the attempt on the screen.
  bool kept() const { return kept_; }
  // The side panel says that the attempt came back.
  bool resuming() const { return timer[0] > 0; }

 private:
  // What the attempt on the board is, as far as telling it changed goes.
  struct Seen {
    int puzzle = 0;
    int entry = 0;
    std::uint64_t revision = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen now() const;
  bool has_moves() const;
  bool over() const;
  void keep();
  void end();
  const std::string& identity();

  std::optional<std::string> identity_;  // of the puzzle file, read once
  Seen seen_;
  bool kept_ = false;
};

// Made once with the hub; it lives through every screen.
void start_attempt_keeper(ControllerState& c);
// The shell's calls at the puzzle screen's start and at a restart.
void resume_attempt(ControllerState& c);
void attempt_restarted(ControllerState& c);

}  // namespace tv
