#pragma once
// The help's search on the puzzle screen. Each frame it looks at the board; a position it
// has not seen before cancels the search in progress and starts a new one, which works a
// fixed number of positions a frame until it knows whether the puzzle can still be solved,
// a fewest-moves way on and which boxes are lost. It runs on the frame's own thread and
// counts positions, never the clock, so a replay gives the same frames on any machine.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/instance.h"
#include "solver/analysis.h"
#include "tutorial/tutorial.h"

namespace tv {

class ControllerState;

// Positions the help may expand in one frame.
constexpr std::size_t kHelpStatesPerFrame = 4096;
// The marks and the hint's arrow lie over the boxes and the figure, as the tutorial's do.
constexpr int kHelpDepth = kMarkerDepth;

class help : public rt::Instance {
 public:
  const char* kind() const override { return "help"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override;

  // Looks at the board: a new position forgets the answers for the old one.
  void sync();
  // The hint command: the next step of a fewest-moves solution, or in a dead end back to
  // the latest position of this attempt that can still be solved. Waits for the search
  // when it has not answered yet; a move before then cancels the request.
  void ask();

  // The board on the screen is one the help can speak of.
  bool active() const { return active_; }
  solver::Verdict verdict() const { return verdict_; }
  // Cells of the boxes that can never reach a target, as far as known yet.
  solver::Mask lost_boxes() const { return lost_; }
  // The next move of a fewest-moves solution ("l u r d", "L U R D"), 0 while unknown.
  char next_move() const;
  // A cell's corner on the screen.
  static double corner_x(int cell);
  static double corner_y(int cell);
  int player_cell() const { return solver::player_of(position_); }

 private:
  struct Known {
    solver::Verdict verdict = solver::Verdict::Unknown;
    solver::Mask lost = 0;
    bool lost_complete = false;  // every lost box found, not only the cheap tests' ones
  };
  // The way back to safety: the history entries known dead lie from `dead` on, those
  // known solvable up to `safe` (0: none yet); the entry between is tried until they meet.
  struct Safety {
    bool running = false;
    int safe = 0, dead = 0;
    int probing = 0;  // the entry the probe analyses, 0 while none
    solver::State probed = 0;  // its position
  };

  // Reads the puzzle's layout again when the puzzle changed; true then.
  bool refresh_layout();
  // True when b is a without a push: the same boxes, and the figure on a cell it could
  // walk to. Whatever holds of the one position holds of the other.
  bool walk_apart(solver::State a, solver::State b) const;
  // Searches the position on the board, with what is shown of it left until it answers.
  void start_analysis();
  // The boxes and the player on the screen; false when they fit no position of the layout.
  bool position_now(solver::State& out) const;
  bool position_of_entry(int k, solver::State& out) const;
  solver::Board board_at(solver::State s) const;
  void take_answer();
  void answer_request();
  void start_safety();
  std::size_t step_safety(std::size_t budget);
  void finish_safety();

  bool active_ = false;
  std::vector<std::string> rows_;  // the puzzle the layout was read from
  solver::Board layout_;
  solver::State position_ = 0;
  solver::Verdict verdict_ = solver::Verdict::Unknown;
  solver::Mask lost_ = 0;
  solver::Analysis analysis_;
  bool analysing_ = false;
  solver::State analysed_ = 0;  // the position the analysis in progress started from
  // The positions along the last solution found and its moves: walking it needs no new
  // search, and its positions are known to be solvable.
  std::vector<solver::State> plan_;
  std::string plan_moves_;
  int plan_at_ = -1;  // the position's place on the plan, -1 when off it
  std::unordered_map<solver::State, Known> known_;
  bool asked_ = false;
  Safety safety_;
  solver::Analysis probe_;
};

// Creates the help on the puzzle screen, and under the mouse/touch scheme its button.
void start_help(ControllerState& c);
// What the help shows, for state dumps: the hint's cell, the dead-end flag, the lost boxes.
nlohmann::json help_state(const rt::World& world);

}  // namespace tv
