#include "maker/measures.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace maker {
namespace {

// State -> index into the node list, open addressing.
class StateIndex {
 public:
  explicit StateIndex(std::size_t expected) {
    std::size_t cap = 1 << 12;
    while (cap < expected * 2) cap <<= 1;
    resize(cap);
  }
  // The index stored for s, or `fresh` stored and returned when s is new.
  std::uint32_t find_or_add(State s, std::uint32_t fresh, bool& added) {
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

 private:
  static constexpr State kEmpty = ~State{0};
  void resize(std::size_t cap) {
    keys_.assign(cap, kEmpty);
    values_.assign(cap, 0);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(cap));
  }
  std::size_t slot(State s) const {
    return static_cast<std::size_t>((s * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void rehash() {
    std::vector<State> keys;
    std::vector<std::uint32_t> values;
    keys.swap(keys_);
    values.swap(values_);
    resize(keys.size() * 2);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == kEmpty) continue;
      std::size_t j = slot(keys[i]);
      while (keys_[j] != kEmpty) j = (j + 1) & (keys_.size() - 1);
      keys_[j] = keys[i];
      values_[j] = values[i];
    }
  }
  std::vector<State> keys_;
  std::vector<std::uint32_t> values_;
  std::size_t size_ = 0;
  unsigned shift_ = 64;
};

struct Node {
  State state;
  // The cells where the box pushed last may stand, over every shortest way here
  // with the fewest box changes; all bits set before the first push, so that
  // the first push never counts as a change.
  Mask last_box;
  std::uint16_t depth;
  std::uint16_t changes;
  std::uint16_t pushes;
};

}  // namespace

Measures measure(const Board& board, std::size_t max_states) {
  Measures m;
  if (board.player < 0 || board.box_count == 0 || board.box_count != board.target_count ||
      !board.fits) {
    return m;
  }
  const Tables t = make_tables(board);
  const Mask targets = board.targets;
  const State start = pack(board.boxes, board.player);
  m.reachable = 1;
  m.fixed_boxes = board.boxes;
  if (board.boxes == targets) {
    m.solved = true;
    m.moves = m.pushes = m.box_changes = 0;
    return m;
  }
  std::vector<Node> nodes;
  nodes.reserve(1 << 14);
  StateIndex index(1 << 14);
  bool added = false;
  index.find_or_add(start, 0, added);
  nodes.push_back({start, ~Mask{0}, 0, 0, 0});
  int solved_depth = -1;
  for (std::size_t head = 0; head < nodes.size(); ++head) {
    const Node cur = nodes[head];
    const Mask boxes = boxes_of(cur.state);
    m.fixed_boxes &= boxes;
    if (boxes == targets) {
      // Every way into this layer has been seen once the search works on it.
      if (solved_depth < 0 || cur.depth == solved_depth) {
        if (solved_depth < 0) {
          solved_depth = cur.depth;
          m.box_changes = cur.changes;
          m.pushes = cur.pushes;
        }
        m.box_changes = std::min<int>(m.box_changes, cur.changes);
        m.pushes = std::min<int>(m.pushes, cur.pushes);
      }
      continue;
    }
    const int p = player_of(cur.state);
    for (int d = 0; d < 4; ++d) {
      const int n = t.walk[p][d];
      if (n < 0) continue;
      Mask moved = boxes;
      Mask last = cur.last_box;
      int changes = cur.changes;
      int pushes = cur.pushes;
      if (boxes & bit(n)) {
        const int beyond = t.walk[n][d];
        if (beyond < 0 || (boxes & bit(beyond)) || !(t.live & bit(beyond))) continue;
        moved = (boxes & ~bit(n)) | bit(beyond);
        if (moved != targets && frozen_square(t, moved, targets, beyond)) continue;
        if (!(last & bit(n))) ++changes;
        last = bit(beyond);
        ++pushes;
      }
      const State next = pack(moved, n);
      const std::uint32_t i = index.find_or_add(next, static_cast<std::uint32_t>(nodes.size()), added);
      if (added) {
        if (max_states != 0 && nodes.size() >= max_states) {
          m.gave_up = true;
          m.reachable = nodes.size();
          return m;
        }
        nodes.push_back({next, last, static_cast<std::uint16_t>(cur.depth + 1),
                         static_cast<std::uint16_t>(changes), static_cast<std::uint16_t>(pushes)});
        continue;
      }
      Node& known = nodes[i];
      if (known.depth != cur.depth + 1) continue;  // reached sooner another way
      if (changes < known.changes) {
        known.changes = static_cast<std::uint16_t>(changes);
        known.last_box = last;
      } else if (changes == known.changes) {
        known.last_box |= last;
      }
      known.pushes = std::min<std::uint16_t>(known.pushes, static_cast<std::uint16_t>(pushes));
    }
  }
  m.reachable = nodes.size();
  if (solved_depth >= 0) {
    m.solved = true;
    m.moves = solved_depth;
  } else {
    m.pushes = m.box_changes = -1;
  }
  return m;
}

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

bool greedy_solvable(const Board& board, std::size_t max_states) {
  if (board.player < 0 || board.box_count == 0 || board.box_count != board.target_count) return false;
  if (board.boxes == board.targets) return true;
  const Tables t = make_tables(board);
  const auto dist = push_distances(board);
  StateSet seen;
  seen.clear(1 << 12);
  std::vector<State> queue{pack(board.boxes, board.player)};
  seen.insert(queue.front());
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const Mask boxes = boxes_of(queue[head]);
    const int p = player_of(queue[head]);
    for (int d = 0; d < 4; ++d) {
      const int n = t.walk[p][d];
      if (n < 0) continue;
      Mask moved = boxes;
      if (boxes & bit(n)) {
        const int beyond = t.walk[n][d];
        if (beyond < 0 || (boxes & bit(beyond)) || dist[beyond] < 0 || dist[beyond] > dist[n]) continue;
        moved = (boxes & ~bit(n)) | bit(beyond);
        if (moved == board.targets) return true;
      }
      const State next = pack(moved, n);
      if (seen.insert(next)) queue.push_back(next);
    }
    if (max_states != 0 && queue.size() > max_states) return false;
  }
  return false;
}

}  // namespace maker
