/*
 * Draws room floors from a random generator, improves them, and searches them backward from their
 * solved positions. A floor mask and its targets form a Design; Climb changes one detail at a
 * time, turns the result into a walled Board and lets BackwardSearch tell how far its farthest
 * position lies. The layers of that search are slices of one growing array, and a position taken
 * from them becomes a board again through with_state() and cropped(). The order and number of
 * random draws are part of the result, so even a draw whose outcome is thrown away has to stay.
 */
#include "maker/rooms.h"

#include <algorithm>
#include <bit>

namespace maker {
namespace {

Mask rectangle(int r0, int c0, int h, int w) {
  Mask m = 0;
  for (int r = r0; r < r0 + h; ++r)
    for (int c = c0; c < c0 + w; ++c) m |= bit(cell_index(r, c));
  return m & interior_cells();
}

// Sizes must not exceed 4 rows and 6 columns, or the range for the corner is empty. A width of 4
// allows columns 1 to 3, so the last column is at most 6.
Mask random_rectangle(Rng& rng, int min_h, int max_h, int min_w, int max_w) {
  const int h = rng.between(min_h, max_h), w = rng.between(min_w, max_w);
  // The column is drawn before the row, and below as well: the order the set was first
  // made in, written out so that no compiler picks another.
  const int col = rng.between(1, 7 - w);
  const int row = rng.between(1, 5 - h);
  return rectangle(row, col, h, w);
}

int random_interior_cell(Rng& rng) {
  const int col = rng.between(1, 6);
  const int row = rng.between(1, 4);
  return cell_index(row, col);
}

}  // namespace

bool connected(Mask floor) {
  if (floor == 0) return false;
  // Isolates the lowest set bit as the seed of the flood fill: 12 gives 4. The floor is one piece
  // if the fill reaches all of it.
  Mask seen = floor & (~floor + 1);
  Mask frontier = seen;
  while (frontier) {
    Mask grown = 0;
    for (int c = 0; c < kCells; ++c) {
      if (!(frontier & bit(c))) continue;
      for (int d = 0; d < 4; ++d) {
        const int n = neighbour(c, d);
        if (n >= 0 && (floor & bit(n)) && !(seen & bit(n))) grown |= bit(n);
      }
    }
    seen |= grown;
    frontier = grown;
  }
  return seen == floor;
}

// The floor must keep off the grid's outer ring, because the eight cells around each floor cell
// are written without a bounds check.
Board room_from_floor(Mask floor) {
  Board b;
  b.cells.fill(Cell::Outside);
  for (int c = 0; c < kCells; ++c) {
    if (!(floor & bit(c))) continue;
    b.cells[c] = Cell::Floor;
    const int row = c / kCols, col = c % kCols;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int r = row + dr, cc = col + dc;
        const int n = cell_index(r, cc);
        if (!(floor & bit(n))) b.cells[n] = Cell::Wall;
      }
  }
  // Outside cells between two cells of a row would be read back as floor.
  for (int r = 0; r < kRows; ++r) {
    // These starting values make the fill below run zero times for a row that is wholly outside.
    int first = kCols, last = -1;
    for (int c = 0; c < kCols; ++c) {
      if (b.cells[cell_index(r, c)] != Cell::Outside) {
        first = std::min(first, c);
        last = std::max(last, c);
      }
    }
    for (int c = first; c <= last; ++c) {
      if (b.cells[cell_index(r, c)] == Cell::Outside) b.cells[cell_index(r, c)] = Cell::Wall;
    }
  }
  b.fits = true;
  return b;
}

// Walls count toward the extent, and the board needs at least one cell that is not Outside. With
// top 1 and left 2, the cell at row 2, column 3 moves to row 1, column 1.
Board cropped(const Board& b) {
  int top = kRows, left = kCols, bottom = -1, right = -1;
  for (int c = 0; c < kCells; ++c) {
    if (b.cells[c] == Cell::Outside) continue;
    top = std::min(top, c / kCols);
    left = std::min(left, c % kCols);
    bottom = std::max(bottom, c / kCols);
    right = std::max(right, c % kCols);
  }
  Board out;
  out.cells.fill(Cell::Outside);
  out.height = bottom - top + 1;
  out.width = right - left + 1;
  out.fits = true;
  out.players = 1;
  auto move = [&](int c) { return cell_index(c / kCols - top, c % kCols - left); };
  for (int c = 0; c < kCells; ++c) {
    if (b.cells[c] == Cell::Outside) continue;
    const int n = move(c);
    out.cells[n] = b.cells[c];
    if (b.boxes & bit(c)) out.boxes |= bit(n);
    if (b.targets & bit(c)) out.targets |= bit(n);
    if (b.player == c) out.player = n;
  }
  out.box_count = std::popcount(out.boxes);
  out.target_count = std::popcount(out.targets);
  return out;
}

Mask random_cells(Rng& rng, Mask from, int count) {
  Mask chosen = 0;
  std::vector<int> cells;
  for (int c = 0; c < kCells; ++c)
    if (from & bit(c)) cells.push_back(c);
  // Stops early when the cells run out, so the result can hold fewer than count, and an empty mask
  // uses no random number. Erasing keeps the rest in ascending order, which decides the cell a
  // later draw picks.
  for (int i = 0; i < count && !cells.empty(); ++i) {
    const int k = rng.below(static_cast<int>(cells.size()));
    chosen |= bit(cells[static_cast<std::size_t>(k)]);
    cells.erase(cells.begin() + k);
  }
  return chosen;
}

Board with_state(const Board& room, State s) {
  Board b = room;
  b.boxes = boxes_of(s);
  b.player = player_of(s);
  b.players = 1;
  b.box_count = std::popcount(b.boxes);
  b.target_count = std::popcount(b.targets);
  return b;
}

Mask interior_cells() {
  Mask m = 0;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 6; ++c) m |= bit(cell_index(r, c));
  return m;
}

Mask random_shape(Rng& rng, int min_floor) {
  // A failed attempt does not rewind the generator, so the next one draws something new. After 50
  // failures the full 24-cell interior is returned, whatever min_floor is.
  for (int attempt = 0; attempt < 50; ++attempt) {
    Mask floor = 0;
    switch (rng.below(5)) {
      case 0: floor = random_rectangle(rng, 3, 4, 4, 6); break;
      case 1:
      case 2: {
        floor = random_rectangle(rng, 2, 4, 2, 6);
        const int parts = rng.between(1, 2);
        for (int i = 0; i < parts; ++i) floor |= random_rectangle(rng, 1, 3, 2, 5);
        break;
      }
      case 3: {  // a grown blob
        const Mask inside = interior_cells();
        floor = bit(random_interior_cell(rng));
        // min_floor must be at most 23, or this range is empty. With 23 of the 24 interior cells
        // as the largest size, a cell that can still be added is left until the loop ends.
        const int size = rng.between(std::max(min_floor, 10), 23);
        while (std::popcount(floor) < size) {
          const int c = random_interior_cell(rng);
          bool touches = false;
          for (int d = 0; d < 4; ++d) {
            const int n = neighbour(c, d);
            touches = touches || (n >= 0 && (floor & bit(n)));
          }
          if (touches && (inside & bit(c))) floor |= bit(c);
        }
        break;
      }
      default: {  // a hall with a bite out of it
        floor = random_rectangle(rng, 4, 4, 5, 6);
        floor &= ~random_rectangle(rng, 1, 2, 1, 3);
        break;
      }
    }
    if (rng.below(2) == 0) {  // a smaller room: not every board fills the 8 x 6 grid
      floor &= random_rectangle(rng, 3, 4, 4, 5);
      if (!connected(floor)) continue;
    }
    const int pillars = rng.below(4);
    for (int i = 0; i < pillars; ++i) {
      const int cell = random_interior_cell(rng);
      // A pillar that would split the room, or take its last cell, is skipped, so fewer than the
      // drawn number may appear. A cell that is already wall changes nothing.
      if (connected(floor & ~bit(cell))) floor &= ~bit(cell);
    }
    // Joined rectangles may have been drawn apart from each other, so connection is tested here
    // too.
    if (connected(floor) && std::popcount(floor) >= min_floor) return floor;
  }
  return rectangle(1, 1, 4, 6);
}

int farthest(const Board& room, std::size_t cap) {
  BackwardSearch search;
  search.start(room, cap);
  search.run(0);
  return search.farthest();
}

void BackwardSearch::start(const Board& room, std::size_t max_states) {
  t_ = make_tables(room);
  max_states_ = max_states;
  seen_.clear(1 << 14);
  states_.clear();
  layer_start_.assign(1, 0);
  head_ = 0;
  too_big_ = false;
  // Layer 0 holds one position for each floor cell free of a target: 14 floor cells with 2 targets
  // give 12 positions, and layer_start_ becomes 0, 12.
  for (int p = 0; p < kCells; ++p) {
    if ((t_.floor & bit(p)) && !(room.targets & bit(p))) {
      states_.push_back(pack(room.targets, p));
      seen_.insert(states_.back());
    }
  }
  layer_start_.push_back(states_.size());
  done_ = states_.empty();
  // Without positions only the leading 0 remains, which makes layer_count() zero.
  if (done_) layer_start_.pop_back();
}

std::size_t BackwardSearch::run(std::size_t budget) {
  std::size_t expanded = 0;
  while (!done_ && (budget == 0 || expanded < budget)) {
    const State s = states_[head_];
    const Mask boxes = boxes_of(s);
    const int p = player_of(s);
    for (int d = 0; d < 4; ++d) {
      const int n = t_.walk[p][d];
      if (n < 0 || (boxes & bit(n))) continue;
      // A step back to n, or a pull: the box on the far side of the player
      // follows it onto its old cell.
      if (seen_.insert(pack(boxes, n))) states_.push_back(pack(boxes, n));
      // Undoes a push. With the player on 11, a box on 12 and a step back to 10, the box ends on
      // 11; pushing from 10 restores the position. The plain step above is kept as well, since the
      // player may also have walked here.
      const int far = t_.walk[p][(d + 2) % 4];
      if (far >= 0 && (boxes & bit(far))) {
        const State pulled = pack((boxes & ~bit(far)) | bit(p), n);
        if (seen_.insert(pulled)) states_.push_back(pulled);
      }
    }
    ++head_;
    ++expanded;
    // Past the budget the room is turned down whatever the rest holds, so there is no
    // need to finish the layer.
    if (max_states_ != 0 && seen_.size() > max_states_) {
      too_big_ = true;
      done_ = true;
      // Closes the unfinished layer, so that the boundaries still cover all of states_.
      layer_start_.push_back(states_.size());
      break;
    }
    // With boundaries 0, 12 and 30 positions found when head_ reaches 12, the boundary 30 is added
    // and layer 1 is the 18 positions from 12 on. If nothing was added, the last boundary already
    // ends the last layer.
    if (head_ == layer_start_.back()) {  // a layer done: the positions found since make the next
      if (states_.size() == head_) {
        done_ = true;
      } else {
        layer_start_.push_back(states_.size());
      }
    }
  }
  return expanded;
}

std::size_t BackwardSearch::layer_count() const { return layer_start_.size() - 1; }

// k must be below layer_count(). The span points into states_, so it must not be used after a
// later start() or run(), which can move that storage.
std::span<const State> BackwardSearch::layer(std::size_t k) const {
  return {states_.data() + layer_start_[k], layer_start_[k + 1] - layer_start_[k]};
}

int BackwardSearch::farthest() const {
  if (too_big_ || layer_count() < 2) return -1;
  return static_cast<int>(layer_count()) - 1;
}

void Climb::start(const Design& d, int steps, std::size_t cap) {
  design_ = d;
  steps_ = steps;
  step_ = 0;
  cap_ = cap;
  // Stays right for the whole climb, because a change moves a target but does not add or remove
  // one.
  boxes_ = std::popcount(d.targets);
  begin_search(design_);
  phase_ = Phase::First;
}

void Climb::begin_search(const Design& x) {
  Board room = room_from_floor(x.floor);
  room.targets = x.targets;
  search_.start(room, cap_);
}

// Alternates between searching a design and drawing the next change. First rates the design as
// given, Next rates a changed one, and both lead back to Draw. A search cut off by the budget
// keeps its phase and goes on in the next call.
std::size_t Climb::run(Rng& rng, std::size_t budget) {
  const Mask inside = interior_cells();
  std::size_t used = 0;
  while (phase_ != Phase::Done && (budget == 0 || used < budget)) {
    if (phase_ != Phase::Draw) {
      // The loop condition keeps budget - used above 0 here; a 0 would tell the search to run
      // without limit.
      used += search_.run(budget == 0 ? 0 : budget - used);
      if (!search_.done()) continue;
      if (phase_ == Phase::First) {
        design_.depth = search_.farthest();
      } else {
        next_.depth = search_.farthest();
        // Ties are accepted, which lets the climb drift across equally good rooms. A room over the
        // cap rates -1 and so loses to any design with a real depth.
        if (next_.depth >= design_.depth) design_ = next_;
      }
      phase_ = Phase::Draw;
      continue;
    }
    if (step_ >= steps_) {
      phase_ = Phase::Done;
      break;
    }
    // Counted before the change is known to be usable, so a refused change uses up a step too.
    ++step_;
    used += kDrawCost;
    const Design& d = design_;
    Design next = d;
    const int kind = rng.below(3);
    if (kind == 0) {  // move a target
      const Mask from = random_cells(rng, d.targets, 1);
      const Mask to = random_cells(rng, d.floor & ~d.targets, 1);
      if (!to) continue;
      next.targets = (d.targets & ~from) | to;
    } else {
      const int cell = random_interior_cell(rng);
      if (d.floor & bit(cell)) {
        if (d.targets & bit(cell)) continue;
        next.floor &= ~bit(cell);
        // Leaves at least three cells besides those the boxes take: two boxes need 5 floor cells.
        if (!connected(next.floor) || std::popcount(next.floor) < boxes_ + 3) continue;
      } else {
        next.floor |= bit(cell);
        if (!connected(next.floor)) continue;
      }
    }
    next.floor &= inside;
    next_ = next;
    begin_search(next_);
    phase_ = Phase::Next;
  }
  return used;
}

Design climb(Rng& rng, Design d, int steps, std::size_t cap) {
  Climb c;
  c.start(d, steps, cap);
  c.run(rng, 0);
  return c.design();
}

std::vector<std::vector<State>> backward_layers(const Board& room, std::size_t max_states) {
  BackwardSearch search;
  search.start(room, max_states);
  search.run(0);
  std::vector<std::vector<State>> layers;
  for (std::size_t k = 0; k < search.layer_count(); ++k) {
    const auto layer = search.layer(k);
    // Copied, because the spans point into the local search and end with it.
    layers.emplace_back(layer.begin(), layer.end());
  }
  return layers;
}

bool one_push_from_solved(const Board& b) {
  for (int c = 0; c < kCells; ++c) {
    if (!(b.boxes & bit(c)) || (b.targets & bit(c))) continue;
    bool reachable = false;
    for (int d = 0; d < 4 && !reachable; ++d) {
      if (!b.walkable(neighbour(c, (d + 2) % 4))) continue;  // the player stands behind
      // Slides the box until a wall or another box stops it. From 10 with a target on 13, it
      // passes 11 and 12 if both are clear, and cell 9 must be walkable for the player.
      for (int x = neighbour(c, d); b.walkable(x) && !(b.boxes & bit(x)); x = neighbour(x, d)) {
        if (b.targets & bit(x)) {
          reachable = true;
          break;
        }
      }
    }
    if (!reachable) return false;
  }
  return true;
}

}  // namespace maker
