/*
 * Tells whether a board is an earlier one again, or nearly so. Boards are expected with their
 * fixed boxes already turned to wall. The first test compares one text form that is the same for
 * all eight turns and mirrors and for any shift; the second looks for the same boxes and targets
 * in a floor that differs by a few cells. A board has to be matched before it is added, or it
 * would find itself.
 */
#include "app/puzzles/look_alikes.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace puzzles {
namespace {

// A cell code that survives any of the eight turns and mirrors and any shift
// by up to 16 cells either way.
int code(int row, int col) { return (row + 16) * 64 + (col + 16); }

// Bit 4 of t swaps the axes, then bit 2 negates the row and bit 1 the column. With t = 5, row 1,
// column 3 becomes row 3, column -1. Results can be negative, so callers subtract the smallest row
// and column before coding.
void orient(int t, int cell, int& row, int& col) {
  row = cell / kCols;
  col = cell % kCols;
  if (t & 4) std::swap(row, col);
  if (t & 2) row = -row;
  if (t & 1) col = -col;
}

// Flood fill from the player, with boxes as obstacles. A cell is marked when it is queued, so it
// is queued once. Without a player the zone is empty.
Mask player_zone(const Board& b) {
  if (b.player < 0) return 0;
  Mask zone = bit(b.player);
  std::vector<int> todo{b.player};
  while (!todo.empty()) {
    const int c = todo.back();
    todo.pop_back();
    for (int d = 0; d < 4; ++d) {
      const int n = neighbour(c, d);
      if (!b.walkable(n) || (b.boxes & bit(n)) || (zone & bit(n))) continue;
      zone |= bit(n);
      todo.push_back(n);
    }
  }
  return zone;
}

struct Placed {
  std::string boxes;        // the key: boxes and targets, shifted to the origin
  std::vector<int> floor;   // sorted codes, shifted the same way
};

// The origin comes from the boxes and targets alone, so an extra floor cell at the rim does not
// shift everything else. Floor above or left of them gets negative offsets, which the 16 added in
// code() absorbs.
Placed placed(const Board& b, int t) {
  int top = 1 << 20, left = 1 << 20;
  for (int c = 0; c < kCells; ++c) {
    if (!((b.boxes | b.targets) & bit(c))) continue;
    int r, col;
    orient(t, c, r, col);
    top = std::min(top, r);
    left = std::min(left, col);
  }
  std::vector<std::pair<int, char>> marks;
  Placed p;
  for (int c = 0; c < kCells; ++c) {
    if (!b.walkable(c)) continue;
    int r, col;
    orient(t, c, r, col);
    const int k = code(r - top, col - left);
    p.floor.push_back(k);
    const bool box = b.boxes & bit(c), target = b.targets & bit(c);
    if (box || target) marks.emplace_back(k, box ? (target ? '*' : '$') : '.');
  }
  // The floor must be sorted for the set difference in match(); the marks are sorted so that the
  // key does not depend on the order in which the turned cells were visited.
  std::sort(p.floor.begin(), p.floor.end());
  std::sort(marks.begin(), marks.end());
  for (auto [k, m] : marks) {
    // The mark also ends the number: a box at the origin gives "1040$", from 16 * 64 + 16.
    p.boxes += std::to_string(k);
    p.boxes += m;
  }
  return p;
}

}  // namespace

// A target under a fixed box goes with it, so a box that rests solved leaves both counts together.
// Bits of `fixed` without a box are ignored.
Board without_fixed_boxes(const Board& board, Mask fixed) {
  Board b = board;
  fixed &= board.boxes;
  for (int c = 0; c < kCells; ++c) {
    if (fixed & bit(c)) b.cells[c] = Cell::Wall;
  }
  b.boxes &= ~fixed;
  b.targets &= ~fixed;
  b.box_count = std::popcount(b.boxes);
  b.target_count = std::popcount(b.targets);
  return b;
}

// Builds the text for all eight orientations and keeps the smallest, so any orientation of a board
// ends at the same one. The player is written as the zone it can walk, not as a cell: two starts
// that reach each other without a push give the same form.
std::string play_form(const Board& b) {
  const Mask zone = player_zone(b);
  std::string best;
  for (int t = 0; t < 8; ++t) {
    std::vector<std::pair<int, char>> cells;
    int top = 1 << 20, left = 1 << 20;
    for (int c = 0; c < kCells; ++c) {
      if (b.cells[c] == Cell::Outside) continue;
      int r, col;
      orient(t, c, r, col);
      top = std::min(top, r);
      left = std::min(left, col);
    }
    for (int c = 0; c < kCells; ++c) {
      if (b.cells[c] == Cell::Outside) continue;
      int r, col;
      orient(t, c, r, col);
      const bool box = b.boxes & bit(c), target = b.targets & bit(c), walk = zone & bit(c);
      char s = '#';
      if (b.cells[c] == Cell::Floor) {
        if (box) s = target ? '*' : '$';
        else if (walk) s = target ? 'q' : 'p';
        else s = target ? '.' : '_';
      }
      cells.emplace_back(code(r - top, col - left), s);
    }
    std::sort(cells.begin(), cells.end());
    std::string form;
    for (auto [k, s] : cells) {
      form += std::to_string(k);
      form += s;
    }
    // The first form is taken unconditionally, because the empty initial string sorts before every
    // real form.
    if (t == 0 || form < best) best = form;
  }
  return best;
}

// Returns the number of the earlier puzzle, or -1 if there is none. `why` may be null and is
// written only on a match.
int LookAlikes::match(const Board& reduced, std::string* why) const {
  if (auto it = forms_.find(play_form(reduced)); it != forms_.end()) {
    if (why) *why = "the same as puzzle " + std::to_string(it->second) +
                    " turned, mirrored or shifted, boxes that never move taken as wall";
    return it->second;
  }
  // Stored rooms have one orientation only, so the new board is tried in all eight.
  for (int t = 0; t < 8; ++t) {
    const Placed p = placed(reduced, t);
    auto it = by_boxes_.find(p.boxes);
    if (it == by_boxes_.end()) continue;
    for (const Room& room : it->second) {
      std::vector<int> diff;
      std::set_symmetric_difference(p.floor.begin(), p.floor.end(), room.floor.begin(),
                                    room.floor.end(), std::back_inserter(diff));
      // The difference counts cells that are in one floor but not in the other, so a single floor
      // cell moved elsewhere counts as two.
      if (static_cast<int>(diff.size()) <= kNearTwinFloorCells) {
        if (why) *why = "the boxes and targets of puzzle " + std::to_string(room.number) +
                        " in a floor " + std::to_string(diff.size()) + " cells apart";
        return room.number;
      }
    }
  }
  return -1;
}

// Keeps orientation 0 only; match() does the turning.
void LookAlikes::add(const Board& reduced, int number) {
  forms_.emplace(play_form(reduced), number);
  Placed p = placed(reduced, 0);
  by_boxes_[p.boxes].push_back({number, std::move(p.floor)});
}

}  // namespace puzzles
