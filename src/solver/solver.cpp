/*
 * Finds a shortest solution by breadth-first search and can replay a move string on a board.
 * start() checks the board, builds the tables and queues the first position; run() expands queued
 * positions in order and finish() records the outcome that result() reports. nodes_ is both queue
 * and history: head_ marks the next position to expand, and parent links lead back to the start.
 * StateSet keeps a position from being queued twice.
 */
#include "solver/solver.h"

#include <algorithm>
#include <bit>

namespace solver {

void StateSet::clear(std::size_t expected) {
  // The capacity is a power of two and at least twice `expected`: 5000 positions give 16384 slots,
  // since 8192 is still below 10000.
  std::size_t cap = 1 << 12;
  while (cap < expected * 2) cap <<= 1;
  if (slots_.size() != cap) slots_.assign(cap, kEmpty);
  else std::fill(slots_.begin(), slots_.end(), kEmpty);
  // Keeps the top bits of the hash as slot index: 4096 slots give a shift of 52, which leaves 12
  // bits.
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(cap));
  size_ = 0;
}

bool StateSet::insert(State s) {
  // At most half the slots are ever filled, so the probe below is sure to meet an empty one. A set
  // that was not cleared first has no slots and grows here, before the shift of 64 could be used.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>((s * 0x9E3779B97F4A7C15ull) >> shift_);
  while (true) {
    State& slot = slots_[i];
    if (slot == s) return false;
    if (slot == kEmpty) {
      slot = s;
      ++size_;
      return true;
    }
    i = (i + 1) & mask;
  }
}

void StateSet::grow() {
  std::vector<State> old;
  old.swap(slots_);
  const std::size_t cap = old.empty() ? (1 << 12) : old.size() * 2;
  slots_.assign(cap, kEmpty);
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(cap));
  size_ = 0;
  // A state's slot depends on shift_, so each one is hashed anew. The doubled table has room for
  // them all, and insert() does not grow again meanwhile.
  for (State s : old) {
    if (s != kEmpty) insert(s);
  }
}

Tables make_tables(const Board& board) {
  Tables t;
  for (int c = 0; c < kCells; ++c) {
    if (board.walkable(c)) t.floor |= bit(c);
  }
  for (int c = 0; c < kCells; ++c) {
    for (int d = 0; d < 4; ++d) {
      const int n = neighbour(c, d);
      t.grid[c][d] = static_cast<std::int8_t>(n);
      t.walk[c][d] = static_cast<std::int8_t>((n >= 0 && (t.floor & bit(n))) ? n : -1);
    }
  }
  // A box at x can have come from y = x - d by a push when the player could
  // stand at y - d; starting from the targets this finds every cell from which
  // some sequence of pushes, other boxes ignored, reaches a target.
  Mask live = board.targets & t.floor;
  std::vector<int> todo;
  for (int c = 0; c < kCells; ++c) {
    if (live & bit(c)) todo.push_back(c);
  }
  while (!todo.empty()) {
    const int x = todo.back();
    todo.pop_back();
    for (int d = 0; d < 4; ++d) {
      // The opposite direction. For d = 2 (right) and x = 10 this is 0, so the box came from y = 9
      // and the player stood at 8.
      const int back = (d + 2) % 4;
      const int y = t.walk[x][back];
      if (y < 0 || (live & bit(y))) continue;
      if (t.walk[y][back] < 0) continue;
      live |= bit(y);
      todo.push_back(y);
    }
  }
  t.live = live;
  return t;
}

// Tries the four 2 x 2 squares that contain `cell`, one for each pair of a horizontal and a
// vertical side. Anything off the grid or not floor counts as a wall.
bool frozen_square(const Tables& t, Mask boxes, Mask targets, int cell) {
  auto blocked = [&](int c) { return c < 0 || !(t.floor & bit(c)) || (boxes & bit(c)); };
  static constexpr int kHorizontal[2] = {0, 2};
  static constexpr int kVertical[2] = {1, 3};
  for (int h : kHorizontal) {
    const int a = t.grid[cell][h];
    if (!blocked(a)) continue;
    for (int v : kVertical) {
      const int b = t.grid[cell][v];
      if (!blocked(b)) continue;
      // The corner is reached through whichever side cell is on the grid; with both off the grid
      // it is off the grid too.
      int diag = a >= 0 ? t.grid[a][v] : (b >= 0 ? t.grid[b][h] : -1);
      if (!blocked(diag)) continue;
      Mask square = bit(cell);
      if (a >= 0) square |= bit(a);
      if (b >= 0) square |= bit(b);
      if (diag >= 0) square |= bit(diag);
      // A block whose boxes all stand on targets is let through, as it may belong to the final
      // position.
      if ((square & boxes) & ~targets) return true;
    }
  }
  return false;
}

void MovesSearch::start(const Board& board, std::size_t expected) {
  nodes_.clear();
  head_ = 0;
  solution_.clear();
  states_ = 0;
  status_ = Status::Running;
  if (board.player < 0 || board.box_count == 0 || board.box_count != board.target_count ||
      !board.fits) {
    status_ = Status::Unsolvable;
    return;
  }
  t_ = make_tables(board);
  targets_ = board.targets;
  // run() looks for a solution only after a push, so a board that starts solved has to be caught
  // here.
  if (board.boxes == targets_) {
    states_ = 1;
    status_ = Status::Solved;
    return;
  }
  if (board.boxes & ~t_.live) {
    states_ = 1;
    status_ = Status::Unsolvable;
    return;
  }
  seen_.clear(expected);
  const State first = pack(board.boxes, board.player);
  seen_.insert(first);
  // The root is node 0 and its own parent; finish() stops there, so its move is not read.
  nodes_.push_back({first, 0, 0});
}

void MovesSearch::finish(Status s, std::uint32_t last) {
  status_ = s;
  states_ = seen_.size();
  if (s != Status::Solved) return;
  static constexpr char kLetters[] = "lurdLURD";
  // Following the parents yields the last move first, hence the reversal afterwards.
  for (std::uint32_t i = last; i != 0; i = nodes_[i].parent) solution_.push_back(kLetters[nodes_[i].move]);
  std::reverse(solution_.begin(), solution_.end());
}

std::size_t MovesSearch::run(std::size_t budget, std::size_t max_states) {
  std::size_t expanded = 0;
  while (status_ == Status::Running && (budget == 0 || expanded < budget)) {
    if (head_ >= nodes_.size()) {
      finish(Status::Unsolvable);
      break;
    }
    // Copied, not referenced: push_back below may move the nodes in memory.
    const State cur = nodes_[head_].state;
    const Mask boxes = boxes_of(cur);
    const int p = player_of(cur);
    for (int d = 0; d < 4 && status_ == Status::Running; ++d) {
      const int n = t_.walk[p][d];
      if (n < 0) continue;
      std::uint8_t move = static_cast<std::uint8_t>(d);
      bool pushed = false;
      Mask moved = boxes;
      if (boxes & bit(n)) {
        const int beyond = t_.walk[n][d];
        if (beyond < 0 || (boxes & bit(beyond)) || !(t_.live & bit(beyond))) continue;
        moved = (boxes & ~bit(n)) | bit(beyond);
        if (moved != targets_ && frozen_square(t_, moved, targets_, beyond)) continue;
        move = static_cast<std::uint8_t>(d + 4);
        pushed = true;
      }
      const State next = pack(moved, n);
      // Positions are marked when queued, not when expanded. The first arrival is by a shortest
      // path, so later ones can be dropped.
      if (!seen_.insert(next)) continue;
      nodes_.push_back({next, static_cast<std::uint32_t>(head_), move});
      if (pushed && moved == targets_) finish(Status::Solved, static_cast<std::uint32_t>(nodes_.size() - 1));
    }
    ++head_;
    ++expanded;
    // Checked once a position is fully expanded, so the count can pass the limit by up to four,
    // and a solution found in that expansion still stands.
    if (status_ == Status::Running && max_states != 0 && seen_.size() > max_states) finish(Status::GaveUp);
  }
  return expanded;
}

SolveResult MovesSearch::result() const {
  SolveResult r;
  r.states = states_;
  r.gave_up = status_ == Status::GaveUp;
  // Without a solution, moves and pushes stay at -1.
  if (status_ != Status::Solved) return r;
  r.solved = true;
  r.solution = solution_;
  r.moves = static_cast<int>(solution_.size());
  r.pushes = 0;
  for (char c : solution_) r.pushes += (c >= 'A' && c <= 'Z') ? 1 : 0;
  return r;
}

SolveResult solve(const Board& board, std::size_t max_states) {
  // Kept per thread, so that a run over many puzzles reuses its buffers.
  thread_local MovesSearch search;
  search.start(board);
  search.run(0, max_states);
  return search.result();
}

// Moves are applied to `out` one by one, so after a refusal it holds the position just before the
// refused move.
bool replay(const Board& board, const std::string& moves, Board& out) {
  out = board;
  for (char c : moves) {
    int d = -1;
    bool push = false;
    for (int i = 0; i < 4; ++i) {
      if (c == kStepLetter[i]) d = i;
      if (c == kPushLetter[i]) { d = i; push = true; }
    }
    if (d < 0) return false;
    const int n = neighbour(out.player, d);
    // Also refuses -1, which must not reach bit().
    if (!out.walkable(n)) return false;
    const bool box_there = out.boxes & bit(n);
    if (box_there != push) return false;
    if (box_there) {
      const int beyond = neighbour(n, d);
      if (!out.walkable(beyond) || (out.boxes & bit(beyond))) return false;
      out.boxes = (out.boxes & ~bit(n)) | bit(beyond);
    }
    out.player = n;
  }
  return true;
}

}  // namespace solver
