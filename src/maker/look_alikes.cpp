/*
 * Tells whether a puzzle board repeats one already taken. Boards are turned or mirrored in eight
 * ways, shifted to a common origin and written as sorted cell codes that can be compared. match()
 * looks first for the same play and then for near twins that share all boxes or all targets, among
 * the boards stored by earlier add() calls. Neither reduces a board itself, so both expect one
 * that has been through without_fixed_boxes().
 */
#include "maker/look_alikes.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace maker {
namespace {

// A cell code that survives any of the eight turns and mirrors and any shift
// by up to 16 cells either way.
int code(int row, int col) { return (row + 16) * 64 + (col + 16); }

// Swaps first and negates after, so t from 0 to 7 gives each turn and mirror once. With t = 5, row
// 1, column 2 becomes row 2, column -1.
void orient(int t, int cell, int& row, int& col) {
  row = cell / kCols;
  col = cell % kCols;
  if (t & 4) std::swap(row, col);
  if (t & 2) row = -row;
  if (t & 1) col = -col;
}

// Floods out from the player, with boxes blocking like walls. A cell joins the zone before it is
// queued, so none is queued twice.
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
  std::string key;          // the cells of `by`, shifted to the origin
  std::vector<int> floor;   // sorted codes, shifted the same way
  std::vector<int> others;  // the cells of `other`, shifted the same way
};

// The board turned or mirrored by t and shifted so that the cells of `by` start
// at the origin.
Placed placed(const Board& b, int t, Mask by, Mask other) {
  // Only cells of `by` set the origin, so floor above or left of them gets negative offsets, which
  // the 16 added in code() keeps from colliding.
  int top = 1 << 20, left = 1 << 20;
  for (int c = 0; c < kCells; ++c) {
    if (!(by & bit(c))) continue;
    int r, col;
    orient(t, c, r, col);
    top = std::min(top, r);
    left = std::min(left, col);
  }
  Placed p;
  std::vector<int> keys;
  for (int c = 0; c < kCells; ++c) {
    if (!b.walkable(c)) continue;
    int r, col;
    orient(t, c, r, col);
    const int k = code(r - top, col - left);
    p.floor.push_back(k);
    if (by & bit(c)) keys.push_back(k);
    if (other & bit(c)) p.others.push_back(k);
  }
  std::sort(p.floor.begin(), p.floor.end());
  std::sort(keys.begin(), keys.end());
  std::sort(p.others.begin(), p.others.end());
  for (int k : keys) p.key += std::to_string(k) + ",";
  return p;
}

// Counts the codes found in just one of the two lists, which must both be sorted: {1, 2, 3}
// against {1, 2, 5} gives 2.
int differing(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> diff;
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(diff));
  return static_cast<int>(diff.size());
}

}  // namespace

Board without_fixed_boxes(const Board& board, Mask fixed) {
  Board b = board;
  // Bits without a box are dropped here, or plain floor would turn to wall below.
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

// Marks the player's whole zone instead of its cell, so two starts that differ only by a walk get
// the same text. The smallest of the eight texts stands for the board.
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
    // An empty `best` sorts before every form, so the first one has to be taken outright.
    if (t == 0 || form < best) best = form;
  }
  return best;
}

int LookAlikes::match(const Board& reduced, std::string* why) const {
  if (auto it = forms_.find(play_form(reduced)); it != forms_.end()) {
    if (why) *why = "the same as puzzle " + std::to_string(it->second) +
                    " turned, mirrored or shifted, boxes that never move taken as wall";
    return it->second;
  }
  struct Side {
    const std::map<std::string, std::vector<Room>>& index;
    Mask by, other;
    const char* same;
    const char* moved;
  };
  const Side sides[] = {{by_boxes_, reduced.boxes, reduced.targets, "boxes", "targets"},
                        {by_targets_, reduced.targets, reduced.boxes, "targets", "boxes"}};
  for (const Side& side : sides) {
    // Stored rooms are kept in one orientation only, so the new board is tried in all eight.
    for (int t = 0; t < 8; ++t) {
      const Placed p = placed(reduced, t, side.by, side.other);
      auto it = side.index.find(p.key);
      if (it == side.index.end()) continue;
      for (const Room& room : it->second) {
        const int floor = differing(p.floor, room.floor), moved = differing(p.others, room.others);
        if (floor > kNearTwinFloorCells || moved > kNearTwinMovedCells) continue;
        if (why) {
          *why = "the " + std::string(side.same) + " of puzzle " + std::to_string(room.number) + " in a floor " +
                 std::to_string(floor) + " cells apart" + (moved ? std::string(", one of its ") + side.moved + " moved" : "");
        }
        return room.number;
      }
    }
  }
  return -1;
}

void LookAlikes::add(const Board& reduced, int number) {
  // emplace keeps the number already there when the form is known, so the earliest puzzle is the
  // one reported.
  forms_.emplace(play_form(reduced), number);
  Placed by_boxes = placed(reduced, 0, reduced.boxes, reduced.targets);
  by_boxes_[by_boxes.key].push_back({number, std::move(by_boxes.floor), std::move(by_boxes.others)});
  Placed by_targets = placed(reduced, 0, reduced.targets, reduced.boxes);
  by_targets_[by_targets.key].push_back({number, std::move(by_targets.floor), std::move(by_targets.others)});
}

}  // namespace maker
