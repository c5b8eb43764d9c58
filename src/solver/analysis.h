#pragma once
// What a player stuck on a position wants to know: can it still be solved, what does a
// fewest-moves solution from here do, and which boxes can never reach a target again.
// Every answer is worked out in slices of a fixed number of positions, so that a caller
// can spread it over frames and gets the same answer after the same slices on any machine.
#include <cstddef>
#include <string>
#include <vector>

#include "solver/board.h"
#include "solver/solver.h"

namespace solver {

enum class Verdict { Unknown, Solvable, Dead };

// The cheap tests: the boxes off every target that stand on a dead cell (no sequence of
// pushes brings a lone box from there onto a target) or in a frozen 2 x 2 block of boxes
// and walls (no box of it can ever move). Other boxes only ever get in a box's way, so
// each of these is lost, and so is the position.
Mask plainly_lost_boxes(const Tables& t, Mask boxes, Mask targets);

// A box is lost when no sequence of moves from the position brings that box, told apart
// from the others, onto a target. A box on a target is not lost, and in a position that
// can still be solved none is; in a dead end where two boxes can each reach the one
// target left to them, neither is. This search decides it for one box: it walks every
// position reachable from the start, with the player's place taken as the area it can
// walk to, and stops as soon as the box stands on a target. It leaves out only positions
// in which the box stands on a dead cell or in a frozen block, from where that box can
// never get to a target.
class BoxSearch {
 public:
  // Positions held at most; beyond, the search gives up and the box counts as not lost,
  // so that a box that might still reach a target is never called lost.
  static constexpr std::size_t kMaxStates = std::size_t{1} << 20;

  // Keeps the room its largest search needed, so that the next one need not grow in
  // the middle of a slice.
  void start(const Tables& t, Mask targets, Mask boxes, int player, int box_cell);
  // A position here tries every box in four directions where the moves search tries
  // the player's four steps, so it counts as this many of a budget.
  static constexpr std::size_t kCost = 4;

  // Expands positions for at most `budget` (kCost each); returns the budget used.
  std::size_t run(std::size_t budget);
  bool done() const { return status_ != Status::Running; }
  bool lost() const { return status_ == Status::Lost; }
  bool gave_up() const { return status_ == Status::GaveUp; }
  std::size_t bytes() const { return seen_.bytes() + queue_.capacity() * sizeof(State); }

 private:
  enum class Status { Running, Reaches, Lost, GaveUp };
  Tables t_;
  Mask targets_ = 0;
  StateSet seen_;
  std::vector<State> queue_;
  std::size_t head_ = 0;
  std::size_t room_ = std::size_t{1} << 12;
  Status status_ = Status::Lost;
};

// The whole answer for one position: first the cheap tests, then the fewest-moves search,
// which either finds a solution or, having seen every position that could lead to one,
// proves the position dead; in a dead end, then the lost boxes one by one.
class Analysis {
 public:
  // The fewest-moves search gives up beyond this many positions (none of the shipped
  // puzzles comes near it), leaving the verdict unknown rather than guessed.
  static constexpr std::size_t kMaxStates = std::size_t{1} << 21;

  // Begins on the board's boxes and player and forgets any analysis in progress. With
  // `find_lost_boxes` false it ends at the verdict.
  void start(const Board& board, bool find_lost_boxes = true);
  // Works for at most `budget` positions (a lost-box search's count kCost each) and
  // returns the budget used.
  std::size_t run(std::size_t budget);
  bool done() const { return phase_ == Phase::Done; }
  Verdict verdict() const { return verdict_; }
  // A fewest-moves solution ("l u r d" steps, "L U R D" pushes) once the verdict is
  // Solvable; empty for a solved position.
  const std::string& solution() const { return solution_; }
  // Cells of the boxes known to be lost: the cheap tests' at once, the rest as their
  // searches end; every lost box once done().
  Mask lost_boxes() const { return lost_; }
  // Budget used since start().
  std::size_t states() const { return states_; }
  // Memory held, in bytes: kept from one analysis to the next, so the most any needed.
  std::size_t bytes() const { return moves_.bytes() + box_search_.bytes(); }

 private:
  enum class Phase { Moves, Boxes, Done };
  void next_box();

  Tables t_;
  Board board_;
  MovesSearch moves_;
  BoxSearch box_search_;
  Phase phase_ = Phase::Done;
  Verdict verdict_ = Verdict::Unknown;
  std::string solution_;
  Mask lost_ = 0;
  Mask boxes_left_ = 0;  // boxes still to be searched
  int box_ = -1;         // the box being searched
  bool find_lost_ = true;
  std::size_t states_ = 0;
  // The most positions a search held yet, so that the searches after the first on a
  // puzzle need not grow the set. It starts small: most positions need a few hundred, and
  // the set holds what the puzzle needs, not what the largest would.
  std::size_t room_ = std::size_t{1} << 12;
};

}  // namespace solver
