/*
 * Judges a position with cell sets held as 64-bit masks, one bit per cell, so that areas grow by
 * shifting whole masks and a search position packs into one number. Analysis hands what is left of
 * a slice to the search of its current phase and moves on as soon as that search ends, so one
 * slice can finish several. BoxSearch expands packed positions in queue order and uses a set to
 * drop repeats. Both keep their progress between calls, so run is repeated until done.
 */
#include "solver/analysis.h"

#include <algorithm>
#include <bit>

namespace solver {
namespace {

// Five set bits, one for each of rows 0 to 4; the shift by 40 in the next line adds row 5.
constexpr Mask kColumn0 = 0x0101010101ull;
constexpr Mask kFirstColumn = kColumn0 | (kColumn0 << 40);
constexpr Mask kLastColumn = kFirstColumn << (kCols - 1);

// The cells of `open` the player reaches from `from` without crossing anything else.
Mask walk_area(Mask open, int from) {
  // Grows the area by one step in all four directions per pass until nothing is added. The column
  // masks stop a sideways shift from wrapping: cell 7 shifted by one would become cell 8, the
  // start of the next row.
  Mask area = bit(from), before = 0;
  while (area != before) {
    before = area;
    area |= (((area << 1) & ~kFirstColumn) | ((area >> 1) & ~kLastColumn) | (area << kCols) |
             (area >> kCols)) &
            open;
  }
  return area;
}

// The lowest cell of the area stands for every place in it.
int area_cell(Mask open, int from) { return std::countr_zero(walk_area(open, from)); }

constexpr int kBoxShift = kCells;
constexpr int kAreaShift = kCells + 6;

// The boxes take bits 0 to 47, the tracked box bits 48 to 53 and the area bits 54 to 59. Six bits
// are enough, as the highest cell is 47.
State pack_tracked(Mask boxes, int box_cell, int area) {
  return boxes | (static_cast<State>(box_cell) << kBoxShift) | (static_cast<State>(area) << kAreaShift);
}

}  // namespace

Mask plainly_lost_boxes(const Tables& t, Mask boxes, Mask targets) {
  Mask lost = boxes & ~targets & ~t.live;
  for (Mask rest = boxes & ~targets & t.live; rest; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    // The box itself is off target, so any closed square round it is a frozen block.
    if (frozen_square(t, boxes, targets, cell)) lost |= bit(cell);
  }
  return lost;
}

void BoxSearch::start(const Tables& t, Mask targets, Mask boxes, int player, int box_cell) {
  t_ = t;
  targets_ = targets;
  // Must come before seen_ is cleared, since it reads the size the last search reached.
  room_ = std::max(room_, seen_.size());
  queue_.clear();
  head_ = 0;
  if (targets & bit(box_cell)) {
    status_ = Status::Reaches;
    return;
  }
  if (plainly_lost_boxes(t, boxes, targets) & bit(box_cell)) {
    status_ = Status::Lost;
    return;
  }
  status_ = Status::Running;
  seen_.clear(room_);
  const State first = pack_tracked(boxes, box_cell, area_cell(t.floor & ~boxes, player));
  seen_.insert(first);
  queue_.push_back(first);
}

std::size_t BoxSearch::run(std::size_t budget) {
  // The opposite of each direction, so stand is the cell behind the box from which the player
  // pushes it.
  static constexpr int kBack[4] = {2, 3, 0, 1};
  std::size_t used = 0;
  while (status_ == Status::Running && used < budget) {
    if (head_ >= queue_.size()) {
      // Everything reachable has been expanded without the box meeting a target, which proves it
      // lost.
      status_ = Status::Lost;
      break;
    }
    const State s = queue_[head_++];
    used += kCost;
    const Mask boxes = boxes_of(s);
    const int tracked = static_cast<int>((s >> kBoxShift) & 63);
    const int area = static_cast<int>(s >> kAreaShift);
    const Mask reach = walk_area(t_.floor & ~boxes, area);
    for (Mask rest = boxes; rest && status_ == Status::Running; rest &= rest - 1) {
      const int cell = std::countr_zero(rest);
      for (int d = 0; d < 4; ++d) {
        const int stand = t_.walk[cell][kBack[d]];
        const int beyond = t_.walk[cell][d];
        if (stand < 0 || beyond < 0 || !(reach & bit(stand)) || (boxes & bit(beyond))) continue;
        const bool ours = cell == tracked;
        // Only the tracked box is kept off dead cells. Another box may be pushed onto one, because
        // that can clear the way for ours.
        if (ours && !(t_.live & bit(beyond))) continue;
        const int box_now = ours ? beyond : tracked;
        // Tested before the frozen check, since a box that has arrived counts even if it can no
        // longer move.
        if (ours && (targets_ & bit(beyond))) {
          status_ = Status::Reaches;
          // Leaves only the loop over directions; the outer loops stop because they test status_
          // too.
          break;
        }
        const Mask moved = (boxes & ~bit(cell)) | bit(beyond);
        // Another box may close a block round ours as well as our own push.
        if (frozen_square(t_, moved, targets_, box_now)) continue;
        // After a push the player stands on the cell the box has just left, so the new area is
        // measured from there.
        const State next = pack_tracked(moved, box_now, area_cell(t_.floor & ~moved, cell));
        if (!seen_.insert(next)) continue;
        if (seen_.size() > kMaxStates) {
          status_ = Status::GaveUp;
          break;
        }
        queue_.push_back(next);
      }
    }
  }
  return used;
}

void Analysis::start(const Board& board, bool find_lost_boxes) {
  board_ = board;
  find_lost_ = find_lost_boxes;
  verdict_ = Verdict::Unknown;
  solution_.clear();
  lost_ = 0;
  boxes_left_ = 0;
  box_ = -1;
  states_ = 0;
  // Set first, so that the early returns below leave a finished analysis.
  phase_ = Phase::Done;
  if (board.player < 0 || board.box_count == 0 || board.box_count != board.target_count ||
      !board.fits) {
    return;  // nothing this analysis can speak of
  }
  t_ = make_tables(board);
  if (board.boxes == board.targets) {
    verdict_ = Verdict::Solvable;
    return;
  }
  lost_ = plainly_lost_boxes(t_, board.boxes, board.targets);
  if (lost_) {
    verdict_ = Verdict::Dead;
    // Boxes already known to be lost are left out, so only the open cases get a search.
    boxes_left_ = find_lost_ ? board.boxes & ~board.targets & ~lost_ : 0;
    next_box();
    return;
  }
  room_ = std::max(room_, moves_.seen());
  moves_.start(board, room_);
  phase_ = Phase::Moves;
}

void Analysis::next_box() {
  if (!boxes_left_) {
    phase_ = Phase::Done;
    return;
  }
  box_ = std::countr_zero(boxes_left_);
  boxes_left_ &= boxes_left_ - 1;
  // This may settle the box at once. run then gets 0 back for it and goes on to the next box
  // without spending any budget.
  box_search_.start(t_, board_.targets, board_.boxes, board_.player, box_);
  phase_ = Phase::Boxes;
}

std::size_t Analysis::run(std::size_t budget) {
  std::size_t used = 0;
  while (phase_ != Phase::Done && used < budget) {
    if (phase_ == Phase::Moves) {
      used += moves_.run(budget - used, kMaxStates);
      if (!moves_.done()) continue;
      const SolveResult r = moves_.result();
      if (r.solved) {
        verdict_ = Verdict::Solvable;
        solution_ = r.solution;
        phase_ = Phase::Done;
      } else if (r.gave_up) {
        // The verdict stays Unknown, because a search that was cut short proves nothing.
        phase_ = Phase::Done;
      } else {
        verdict_ = Verdict::Dead;
        boxes_left_ = find_lost_ ? board_.boxes & ~board_.targets : 0;
        next_box();
      }
    } else {
      // The loop condition keeps used below budget here, so the subtraction cannot wrap.
      used += box_search_.run(budget - used);
      if (!box_search_.done()) continue;
      // A search that gave up does not count as lost, so its box is left unmarked.
      if (box_search_.lost()) lost_ |= bit(box_);
      next_box();
    }
  }
  states_ += used;
  return used;
}

}  // namespace solver
