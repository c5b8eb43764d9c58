/*
 * Rates a board by breadth-first search over positions, each a box mask and a player cell packed
 * into one State. MeasureSearch keeps, for each position, the fewest box changes and pushes among
 * the shortest ways to it, and StateIndex leads from a State to its node. GreedySearch walks a
 * narrower graph, its pushes limited by the table from push_distances(). Both need start() before
 * run() and keep their queue between calls, so that a search can stop and go on.
 */
#include "maker/measures.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace maker {

StateIndex::StateIndex(std::size_t expected) {
  // A power of two, so that a mask wraps the probe, and at least twice the expected count: 5000
  // expected gives 16384 slots, since 8192 is below 10000.
  std::size_t cap = 1 << 12;
  while (cap < expected * 2) cap <<= 1;
  resize(cap);
}

std::uint32_t StateIndex::find_or_add(State s, std::uint32_t fresh, bool& added) {
  // At most half full, the table always has an empty slot to end the probe below. 4096 slots take
  // 2048 keys, and the next call doubles them.
  if ((size_ + 1) * 2 > keys_.size()) rehash();
  std::size_t i = slot(s);
  while (keys_[i] != kEmpty) {
    if (keys_[i] == s) {
      added = false;
      return values_[i];
    }
    i = (i + 1) & (keys_.size() - 1);
  }
  keys_[i] = s;
  values_[i] = fresh;
  ++size_;
  added = true;
  return fresh;
}

void StateIndex::resize(std::size_t cap) {
  keys_.assign(cap, kEmpty);
  values_.assign(cap, 0);
  // slot() keeps the top bits of the product: 4096 slots give a shift of 52, leaving 12 bits, 0 to
  // 4095. The shift must change with the capacity.
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(cap));
}

std::size_t StateIndex::slot(State s) const {
  return static_cast<std::size_t>((s * 0x9E3779B97F4A7C15ull) >> shift_);
}

void StateIndex::rehash() {
  std::vector<State> keys;
  std::vector<std::uint32_t> values;
  keys.swap(keys_);
  values.swap(values_);
  resize(keys.size() * 2);
  // A key's slot depends on the capacity, so each is placed anew. The keys are known to differ, so
  // an empty slot is all that is looked for, and size_ stays as it was.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == kEmpty) continue;
    std::size_t j = slot(keys[i]);
    while (keys_[j] != kEmpty) j = (j + 1) & (keys_.size() - 1);
    keys_[j] = keys[i];
    values_[j] = values[i];
  }
}

void MeasureSearch::start(const Board& board, std::size_t max_states) {
  m_ = Measures{};
  max_states_ = max_states;
  nodes_.clear();
  head_ = 0;
  solved_depth_ = -1;
  // Stays true for a board turned down below, which keeps the default result of unsolved and -1
  // counts.
  done_ = true;
  if (board.player < 0 || board.box_count == 0 || board.box_count != board.target_count ||
      !board.fits) {
    return;
  }
  t_ = make_tables(board);
  targets_ = board.targets;
  const State start = pack(board.boxes, board.player);
  m_.reachable = 1;
  m_.fixed_boxes = board.boxes;
  if (board.boxes == targets_) {
    m_.solved = true;
    m_.moves = m_.pushes = m_.box_changes = 0;
    return;
  }
  nodes_.reserve(1 << 14);
  index_ = StateIndex(1 << 14);
  bool added = false;
  index_.find_or_add(start, 0, added);
  // The start is node 0, the value just stored for it: the index and nodes_ must stay in step.
  nodes_.push_back({start, ~Mask{0}, 0, 0, 0});
  done_ = false;
}

std::size_t MeasureSearch::run(std::size_t budget) {
  std::size_t expanded = 0;
  while (!done_ && (budget == 0 || expanded < budget)) {
    if (head_ >= nodes_.size()) {
      finish();
      break;
    }
    ++expanded;
    const Node cur = nodes_[head_++];
    const Mask boxes = boxes_of(cur.state);
    m_.fixed_boxes &= boxes;
    if (boxes == targets_) {
      // Every way into this layer has been seen once the search works on it.
      if (solved_depth_ < 0 || cur.depth == solved_depth_) {
        if (solved_depth_ < 0) {
          solved_depth_ = cur.depth;
          m_.box_changes = cur.changes;
          m_.pushes = cur.pushes;
        }
        // Several solved positions can share this depth, with the player on different cells. The
        // two minima are taken separately, so they may come from different solutions.
        m_.box_changes = std::min<int>(m_.box_changes, cur.changes);
        m_.pushes = std::min<int>(m_.pushes, cur.pushes);
      }
      continue;
    }
    const int p = player_of(cur.state);
    for (int d = 0; d < 4; ++d) {
      const int n = t_.walk[p][d];
      if (n < 0) continue;
      Mask moved = boxes;
      Mask last = cur.last_box;
      int changes = cur.changes;
      int pushes = cur.pushes;
      if (boxes & bit(n)) {
        const int beyond = t_.walk[n][d];
        if (beyond < 0 || (boxes & bit(beyond)) || !(t_.live & bit(beyond))) continue;
        moved = (boxes & ~bit(n)) | bit(beyond);
        if (moved != targets_ && frozen_square(t_, moved, targets_, beyond)) continue;
        // The mask holds cells: after a push from 10 to 11 it is cell 11 alone, so pushing that
        // box on is free, while pushing one on 20 adds a change.
        if (!(last & bit(n))) ++changes;
        last = bit(beyond);
        ++pushes;
      }
      const State next = pack(moved, n);
      bool added = false;
      const std::uint32_t i = index_.find_or_add(next, static_cast<std::uint32_t>(nodes_.size()), added);
      if (added) {
        // With a limit of 100, finding the 101st position ends the search. finish() is not run
        // then, so solved stays false even if a solved position was met.
        if (max_states_ != 0 && nodes_.size() >= max_states_) {
          m_.gave_up = true;
          m_.reachable = nodes_.size();
          done_ = true;
          return expanded;
        }
        nodes_.push_back({next, last, static_cast<std::uint16_t>(cur.depth + 1),
                          static_cast<std::uint16_t>(changes), static_cast<std::uint16_t>(pushes)});
        continue;
      }
      Node& known = nodes_[i];
      if (known.depth != cur.depth + 1) continue;  // reached sooner another way
      // The known node is in the next layer and not yet expanded, so its counts can still be
      // lowered. A way with more changes can be dropped whatever box it pushed last, since turning
      // to that box later costs just one change. Equal ways pool their cells.
      if (changes < known.changes) {
        known.changes = static_cast<std::uint16_t>(changes);
        known.last_box = last;
      } else if (changes == known.changes) {
        known.last_box |= last;
      }
      known.pushes = std::min<std::uint16_t>(known.pushes, static_cast<std::uint16_t>(pushes));
    }
  }
  return expanded;
}

void MeasureSearch::finish() {
  done_ = true;
  m_.reachable = nodes_.size();
  if (solved_depth_ >= 0) {
    m_.solved = true;
    m_.moves = solved_depth_;
  } else {
    m_.pushes = m_.box_changes = -1;
  }
}

Measures measure(const Board& board, std::size_t max_states) {
  MeasureSearch search;
  search.start(board, max_states);
  search.run(0);
  return search.result();
}

// Searches from all targets at once, undoing pushes. In a closed corridor of cells 9 to 12 with
// the target on 12, cell 11 gets 1 and cell 10 gets 2; cell 9 stays at -1, as the player has no
// cell behind it.
std::array<int, kCells> push_distances(const Board& board) {
  const Tables t = make_tables(board);
  std::array<int, kCells> dist;
  dist.fill(-1);
  std::vector<int> queue;
  for (int c = 0; c < kCells; ++c) {
    if ((board.targets & t.floor) & bit(c)) {
      dist[c] = 0;
      queue.push_back(c);
    }
  }
  // A push in direction d takes a box from y to x = y + d with the player on y - d.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int x = queue[head];
    for (int d = 0; d < 4; ++d) {
      const int back = (d + 2) % 4;
      const int y = t.walk[x][back];
      if (y < 0 || dist[y] >= 0 || t.walk[y][back] < 0) continue;
      dist[y] = dist[x] + 1;
      queue.push_back(y);
    }
  }
  return dist;
}

void GreedySearch::start(const Board& board, std::size_t max_states) {
  max_states_ = max_states;
  queue_.clear();
  head_ = 0;
  done_ = true;
  wins_ = false;
  if (board.player < 0 || board.box_count == 0 || board.box_count != board.target_count) return;
  if (board.boxes == board.targets) {
    wins_ = true;
    return;
  }
  t_ = make_tables(board);
  dist_ = push_distances(board);
  targets_ = board.targets;
  seen_.clear(1 << 12);
  queue_.push_back(pack(board.boxes, board.player));
  seen_.insert(queue_.front());
  done_ = false;
}

std::size_t GreedySearch::run(std::size_t budget) {
  std::size_t expanded = 0;
  while (!done_ && (budget == 0 || expanded < budget)) {
    if (head_ >= queue_.size()) {
      done_ = true;
      break;
    }
    ++expanded;
    const Mask boxes = boxes_of(queue_[head_]);
    const int p = player_of(queue_[head_]);
    ++head_;
    for (int d = 0; d < 4; ++d) {
      const int n = t_.walk[p][d];
      if (n < 0) continue;
      Mask moved = boxes;
      if (boxes & bit(n)) {
        const int beyond = t_.walk[n][d];
        // Equal distance is allowed: a box at distance 2 may go to a cell of 2 or 1, but not to
        // one of 3 or -1.
        if (beyond < 0 || (boxes & bit(beyond)) || dist_[beyond] < 0 || dist_[beyond] > dist_[n]) continue;
        moved = (boxes & ~bit(n)) | bit(beyond);
        if (moved == targets_) {
          wins_ = true;
          done_ = true;
          return expanded;
        }
      }
      const State next = pack(moved, n);
      if (seen_.insert(next)) queue_.push_back(next);
    }
    // Checked after a whole position, so the queue can pass the limit by a few entries. Stopping
    // here leaves wins_ false, just as a search that found no win does.
    if (max_states_ != 0 && queue_.size() > max_states_) done_ = true;
  }
  return expanded;
}

bool greedy_solvable(const Board& board, std::size_t max_states) {
  GreedySearch search;
  search.start(board, max_states);
  search.run(0);
  return search.wins();
}

}  // namespace maker
