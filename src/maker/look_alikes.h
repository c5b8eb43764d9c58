#pragma once
// Puzzles that only look new: the same puzzle turned, mirrored or shifted once
// boxes that can never move are taken as wall, or the same boxes (or the same
// targets) placed alike in a room that differs in a few floor cells, with at
// most one target (or box) elsewhere.
#include <map>
#include <string>
#include <vector>

#include "maker/board.h"

namespace maker {

inline constexpr int kNearTwinFloorCells = 4;
inline constexpr int kNearTwinMovedCells = 2;  // one box or target moved: the cell it left and the one it took

// The board with every box of `fixed` (and the target under it) made wall.
Board without_fixed_boxes(const Board& board, Mask fixed);

// The same text for two boards exactly when one is the other turned, mirrored or
// shifted, where the player stands anywhere it can walk to without pushing.
std::string play_form(const Board& board);

class LookAlikes {
 public:
  // The number of an added board that this one resembles, or -1; `why` says how.
  int match(const Board& reduced, std::string* why = nullptr) const;
  void add(const Board& reduced, int number);

 private:
  struct Room {
    int number;
    std::vector<int> floor;  // sorted cell codes
    std::vector<int> others;  // the targets when placed by the boxes, and the other way round
  };
  std::map<std::string, int> forms_;
  std::map<std::string, std::vector<Room>> by_boxes_;    // keyed by the boxes, placed
  std::map<std::string, std::vector<Room>> by_targets_;  // keyed by the targets, placed
};

}  // namespace maker
