#pragma once
// Version 1 of the maker: how the puzzle of a version-1 code is made. Everything this
// reads (the rooms' pieces, the searches, the bands below) decides the boards of codes
// already handed out, so none of it may change what it gives: a better maker is a new
// version beside this one. The maker's tests pin boards of this version.
//
// A made puzzle is drawn as the shipped set's were: the seed picks a place in the part of
// the set the difficulty plays like, which gives the number of boxes; then rooms are drawn
// (shaped, given targets and climbed toward a farther start) until the backward search
// of one yields a start whose measures lie in the difficulty's band, that pushing toward
// targets cannot win, and whose minimum the exact solver proves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "maker/code.h"
#include "maker/measures.h"
#include "maker/rng.h"
#include "maker/rooms.h"
#include "solver/solver.h"

namespace maker {

struct MadePuzzle {
  Board board;  // cropped to its walls, at most 8 x 6
  int moves = 0;        // the proven minimum: the puzzle's limit
  int pushes = 0;       // fewest of any solution with the fewest moves
  int box_changes = 0;  // fewest of any solution with the fewest moves
  std::size_t states = 0;  // reachable positions
  std::string solution;    // one of the fewest moves, "l u r d" steps and "L U R D" pushes
  int rooms = 0;           // rooms drawn to find it
};

// What a difficulty's puzzles measure, inclusive on both sides.
struct Band {
  int first_place, last_place;  // the places of the shipped set it plays like
  int min_states, max_states;
  int min_changes, max_changes;
  int min_moves, max_moves;
  int min_push_percent;  // of the moves
  int min_climb, max_climb;
};
const Band& band_v1(Difficulty difficulty);

class MakerV1 {
 public:
  // Work counted in positions of the searches; drawing a room counts as this many.
  static constexpr std::size_t kRoomCost = 256;
  // A room with more positions than this (searched backward) is passed over.
  static constexpr std::size_t kMaxRoomStates = 60'000;

  void start(Difficulty difficulty, std::uint32_t seed);
  // Works for about `budget` positions (0: to the end) and returns the work done.
  std::size_t run(std::size_t budget);
  bool done() const { return phase_ == Phase::Done; }
  // Once done().
  const MadePuzzle& puzzle() const { return made_; }

 private:
  enum class Phase { Room, Climb, Layers, Measure, Greedy, Prove, Done };
  void draw_room();
  void search_room(const Design& d);
  void pick();
  bool in_band(const Measures& m) const;

  Band band_{};
  Rng rng_{0};
  Phase phase_ = Phase::Done;
  int boxes_ = 2;
  Board room_;
  Climb climb_;
  BackwardSearch back_;
  std::size_t layer_back_ = 0;  // which of the farthest layers, 0 the farthest
  int tries_ = 0;
  Board candidate_;
  Measures measures_;
  MeasureSearch measure_;
  GreedySearch greedy_;
  MovesSearch proof_;
  MadePuzzle made_;
};

}  // namespace maker
