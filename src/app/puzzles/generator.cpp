/*
 * Builds a set of puzzles from random rooms and writes it as text. Each room gets targets,
 * backward_layers searches back from the solved positions for starts that need many moves, and
 * solve confirms a start before it enters the pool, which generate then orders along a rising
 * curve of move counts. One Rng, seeded once, serves every random choice, so adding, dropping or
 * reordering a single draw can change everything after it. Rooms are Mask bit sets over the 8 x 6
 * cells, and a State packs the box cells with the player's cell.
 */
#include "app/puzzles/generator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>

namespace puzzles {
namespace {

// A small, fully specified generator so that a seed gives the same set with any
// standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  std::uint64_t next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }

 private:
  std::uint64_t state_;
};

// generate draws from this list with below(4), so a name added or removed needs that number
// changed too.
const char* const kAuthors[] = {"Torvelo Team", "Lantern Crew", "Quarry Works", "North Dock Group"};

int popcount(Mask m) { return std::popcount(m); }

// Floods the floor from its lowest cell, one ring of neighbours at a time, and compares what was
// reached with the whole. An empty floor counts as not connected, which stops callers from
// removing the last cell.
bool connected(Mask floor) {
  if (floor == 0) return false;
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

// Floor cells are kept inside rows 1..4 and columns 1..6, so that the walls
// around them always fit in the 8 x 6 board.
Mask random_floor(Rng& rng) {
  Mask floor = 0;
  const int w = rng.between(3, 6), h = rng.between(2, 4);
  const int c0 = rng.between(1, 7 - w), r0 = rng.between(1, 5 - h);
  for (int r = r0; r < r0 + h; ++r)
    for (int c = c0; c < c0 + w; ++c) floor |= bit(cell_index(r, c));
  if (rng.below(3) == 0) {  // a second room joined to the first
    const int w2 = rng.between(2, 4), h2 = rng.between(2, 3);
    const int c1 = rng.between(1, 7 - w2), r1 = rng.between(1, 5 - h2);
    for (int r = r1; r < r1 + h2; ++r)
      for (int c = c1; c < c1 + w2; ++c) floor |= bit(cell_index(r, c));
  }
  // An upper bound: 12 cells allow 0 to 3 pillars, but a draw may hit a cell that is already wall,
  // and one that would split the floor is skipped.
  const int pillars = rng.below(std::max(1, popcount(floor) / 4) + 1);
  for (int i = 0; i < pillars; ++i) {
    const int cell = cell_index(rng.between(1, 4), rng.between(1, 6));
    if (connected(floor & ~bit(cell))) floor &= ~bit(cell);
  }
  return floor;
}

// Walls on every cell touching the floor (diagonals too), which closes the room.
Board room_from_floor(Mask floor) {
  Board b;
  b.cells.fill(Cell::Outside);
  for (int c = 0; c < kCells; ++c) {
    if (!(floor & bit(c))) continue;
    b.cells[c] = Cell::Floor;
    const int row = c / kCols, col = c % kCols;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        // Needs no range check as long as the floor keeps off the outer rows and columns; a floor
        // cell on the rim would give an index off the board or in another row.
        const int r = row + dr, cc = col + dc;
        const int n = cell_index(r, cc);
        if (!(floor & bit(n))) b.cells[n] = Cell::Wall;
      }
  }
  // Outside cells between two cells of a row would be read back as floor.
  for (int r = 0; r < kRows; ++r) {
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

// Moves the board to the top-left corner and sets its size.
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
  // Meant only for cells that are not Outside. With top 1 and left 2, cell 19 (row 2, column 3)
  // becomes cell 9 (row 1, column 1).
  auto move = [&](int c) { return cell_index(c / kCols - top, c % kCols - left); };
  for (int c = 0; c < kCells; ++c) {
    if (b.cells[c] == Cell::Outside) continue;
    const int n = move(c);
    out.cells[n] = b.cells[c];
    if (b.boxes & bit(c)) out.boxes |= bit(n);
    if (b.targets & bit(c)) out.targets |= bit(n);
    if (b.player == c) out.player = n;
  }
  out.box_count = popcount(out.boxes);
  out.target_count = popcount(out.targets);
  return out;
}

// Draws without replacement: a chosen cell leaves the list, so the result has count distinct
// cells, or fewer when from runs out. An empty from gives 0, which climb tests for.
Mask random_cells(Rng& rng, Mask from, int count) {
  Mask chosen = 0;
  std::vector<int> cells;
  for (int c = 0; c < kCells; ++c)
    if (from & bit(c)) cells.push_back(c);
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
  b.box_count = popcount(b.boxes);
  b.target_count = popcount(b.targets);
  return b;
}


// The distance of the farthest position, or -1 when the room has more
// positions than `cap` (too slow to prove) or no moves at all.
int farthest(const Board& room, std::size_t cap) {
  const auto layers = backward_layers(room, cap);
  std::size_t total = 0;
  for (const auto& layer : layers) total += layer.size();
  // backward_layers stops after the layer that passes the cap, so a total above cap marks a search
  // cut short, whose depth cannot be relied on.
  if (total > cap || layers.size() < 2) return -1;
  return static_cast<int>(layers.size()) - 1;
}

// A room with its targets, improved step by step: a wall cell becomes floor or
// a floor cell wall, or a target moves; the change stays when the farthest
// position is at least as far as before.
struct Design {
  Mask floor = 0;
  Mask targets = 0;
  int depth = -1;
};

Mask interior() {
  Mask m = 0;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 6; ++c) m |= bit(cell_index(r, c));
  return m;
}

// Hill climbing on a copy of the design. The number of targets stays as it came in, because a
// target is only moved, and each change to the floor must leave it connected.
Design climb(Rng& rng, Design d, int steps, std::size_t cap) {
  const Mask inside = interior();
  const int boxes = std::popcount(d.targets);
  auto evaluate = [&](const Design& x) {
    Board room = room_from_floor(x.floor);
    room.targets = x.targets;
    return farthest(room, cap);
  };
  d.depth = evaluate(d);
  for (int step = 0; step < steps; ++step) {
    Design next = d;
    const int kind = rng.below(3);
    if (kind == 0) {  // move a target
      const Mask from = random_cells(rng, d.targets, 1);
      const Mask to = random_cells(rng, d.floor & ~d.targets, 1);
      if (!to) continue;
      next.targets = (d.targets & ~from) | to;
    } else {
      const int cell = cell_index(rng.between(1, 4), rng.between(1, 6));
      if (d.floor & bit(cell)) {
        if (d.targets & bit(cell)) continue;
        next.floor &= ~bit(cell);
        if (!connected(next.floor) || std::popcount(next.floor) < boxes + 3) continue;
      } else {
        next.floor |= bit(cell);
        if (!connected(next.floor)) continue;
      }
    }
    next.floor &= inside;
    next.depth = evaluate(next);
    // Equal depth is accepted too, so the search can wander across designs of the same depth, and
    // a start at -1 can drift until it becomes usable.
    if (next.depth >= d.depth) d = next;
  }
  return d;
}
}  // namespace

// Breadth-first search backwards: layer k holds the positions whose shortest way to a solved one
// takes k moves, walking steps and pushes alike. A max_states of 0 means no limit. With no solved
// position to start from, the result is an empty list.
std::vector<std::vector<State>> backward_layers(const Board& room, std::size_t max_states) {
  const Tables t = make_tables(room);
  StateSet seen;
  seen.clear(1 << 14);
  std::vector<std::vector<State>> layers(1);
  for (int p = 0; p < kCells; ++p) {
    // Solved means that the boxes cover exactly the targets, wherever the player stands, so every
    // other floor cell starts a position in layer 0.
    if ((t.floor & bit(p)) && !(room.targets & bit(p))) {
      layers[0].push_back(pack(room.targets, p));
      seen.insert(layers[0].back());
    }
  }
  while (!layers.back().empty()) {
    std::vector<State> next;
    for (State s : layers.back()) {
      const Mask boxes = boxes_of(s);
      const int p = player_of(s);
      for (int d = 0; d < 4; ++d) {
        const int n = t.walk[p][d];
        if (n < 0 || (boxes & bit(n))) continue;
        // A step back to n, or a pull: the box on the far side of the player
        // follows it onto its old cell.
        if (seen.insert(pack(boxes, n))) next.push_back(pack(boxes, n));
        const int far = t.walk[p][(d + 2) % 4];
        if (far >= 0 && (boxes & bit(far))) {
          // Undoes a push. With the player on 18, a box on 19 and a step back to 17, the box comes
          // to 18; played forward, the player walks from 17 to 18 and pushes the box to 19.
          const State pulled = pack((boxes & ~bit(far)) | bit(p), n);
          if (seen.insert(pulled)) next.push_back(pulled);
        }
      }
    }
    layers.push_back(std::move(next));
    // Tested only between layers, so the result may hold more than max_states positions, and its
    // last layer is then the deepest reached, not necessarily the farthest.
    if (max_states != 0 && seen.size() > max_states) break;
  }
  if (layers.back().empty()) layers.pop_back();
  return layers;
}

// Tells whether each box that is off the targets could slide to one in a single straight line.
// This is a rough filter: it judges each box alone, does not ask whether the player can get behind
// it, and lets two boxes claim the same target.
bool one_push_from_solved(const Board& b) {
  for (int c = 0; c < kCells; ++c) {
    if (!(b.boxes & bit(c)) || (b.targets & bit(c))) continue;
    bool reachable = false;
    for (int d = 0; d < 4 && !reachable; ++d) {
      if (!b.walkable(neighbour(c, (d + 2) % 4))) continue;  // the player stands behind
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

std::vector<GeneratedPuzzle> generate(const GenerateOptions& options, std::ostream& log) {
  Rng rng(options.seed);
  std::vector<GeneratedPuzzle> pool;
  std::set<std::string> rooms;
  std::set<std::string> forms;

  // The tutorial: two boxes in an open room, a few moves, free floor all around
  // the player.
  GeneratedPuzzle tutorial;
  {
    Mask floor = 0;
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 6; ++c) floor |= bit(cell_index(r, c));
    const Board room0 = room_from_floor(floor);
    int best = -1;
    for (int attempt = 0; attempt < 200; ++attempt) {
      Board room = room0;
      room.targets = random_cells(rng, floor, 2);
      const auto layers = backward_layers(room, 0);
      // Goes from depth 10 down to just above the best so far: with best at 8, only layers 10 and
      // 9 are looked at.
      for (int depth = std::min<int>(10, static_cast<int>(layers.size()) - 1); depth > best; --depth) {
        for (State s : layers[static_cast<std::size_t>(depth)]) {
          const Board b = with_state(room, s);
          bool free_around = true;
          for (int d = 0; d < 4; ++d) {
            const int n = neighbour(b.player, d);
            free_around = free_around && b.walkable(n) && !((b.boxes | b.targets) & bit(n));
          }
          if (!free_around || (b.boxes & b.targets)) continue;
          tutorial.board = cropped(b);
          best = depth;
          break;
        }
        if (best == depth) break;
      }
      if (best == 10) break;
    }
    const SolveResult s = solve(tutorial.board);
    tutorial.moves = s.moves;
    tutorial.pushes = s.pushes;
    tutorial.states = s.states;
    rooms.insert(canonical_form(tutorial.board, false));
    forms.insert(canonical_form(tutorial.board));
    log << "tutorial: " << tutorial.moves << " moves\n";
  }

  // Keeps the farthest start of a room when it is new, not a one-push puzzle
  // and quick enough to prove.
  auto offer = [&](Mask floor, Mask targets) {
    Board room = room_from_floor(floor);
    room.targets = targets;
    // Checked before the search, which is the costly part. A room is recorded only when a puzzle
    // from it is kept, so one that failed can be offered again.
    const std::string room_form = canonical_form(cropped(room), false);
    if (rooms.count(room_form)) return;
    const auto layers = backward_layers(room, options.max_verify_states);
    if (layers.size() < 2) return;
    const auto& last = layers.back();
    for (int tries = 0; tries < 3; ++tries) {
      const State s = last[static_cast<std::size_t>(rng.below(static_cast<int>(last.size())))];
      const Board b = cropped(with_state(room, s));
      if (one_push_from_solved(b)) continue;
      const SolveResult r = solve(b, options.max_verify_states);
      if (!r.solved) continue;
      const std::string form = canonical_form(b);
      if (forms.count(form)) continue;
      GeneratedPuzzle g;
      g.board = b;
      g.moves = r.moves;
      g.pushes = r.pushes;
      g.states = r.states;
      pool.push_back(g);
      rooms.insert(room_form);
      forms.insert(form);
      return;
    }
  };

  for (int layout = 0; layout < options.layouts; ++layout) {
    const Mask floor = random_floor(rng);
    // Integer division: 12 cells give at most 3 boxes, while 20 would give 6 and are held to 4.
    const int max_boxes = std::min(4, (popcount(floor) - 2) / 3);
    if (max_boxes < 1) continue;
    offer(floor, random_cells(rng, floor, rng.between(1, max_boxes)));
  }
  log << "random rooms: " << options.layouts << ", pool: " << pool.size() << '\n';

  for (int i = 0; i < options.climbs; ++i) {
    Design d;
    d.floor = random_floor(rng);
    const int max_boxes = std::min(options.max_boxes, (popcount(d.floor) - 2) / 3);
    if (max_boxes < 2) continue;
    d.targets = random_cells(rng, d.floor, rng.between(2, max_boxes));
    d = climb(rng, d, rng.between(options.climb_steps / 4, options.climb_steps),
              options.max_verify_states);
    if (d.depth > 0) offer(d.floor, d.targets);
    if ((i + 1) % 50 == 0) log << "climbs: " << i + 1 << ", pool: " << pool.size() << '\n';
  }

  // The curve: gentle first, then rising, a breather every seventh puzzle, and
  // the ten hardest of the pool at the end.
  std::sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) {
    return a.moves != b.moves ? a.moves < b.moves : a.states < b.states;
  });
  std::vector<GeneratedPuzzle> set{tutorial};
  std::vector<bool> used(pool.size(), false);
  std::vector<GeneratedPuzzle> finale;
  // Takes from the hard end of the sorted pool and inserts in front, so finale rises as well and
  // its front is its easiest puzzle. Marking them used keeps the curve from picking them again.
  for (std::size_t i = pool.size(); i-- > 0 && finale.size() < 10;) {
    used[i] = true;
    finale.insert(finale.begin(), pool[i]);
  }
  const double top = finale.empty() ? 60.0 : static_cast<double>(finale.front().moves);
  for (int level = 2; level <= 160; ++level) {
    double goal;
    if (level <= 10) {
      goal = 10.0 + (level - 2) * 1.8;
    } else {
      const double x = (level - 10) / 150.0;
      // With top at 100, level 160 has x = 1 and aims at 26 + (92 - 26) = 92 moves, a little below
      // the finale.
      goal = 26.0 + (0.92 * top - 26.0) * std::pow(x, 1.1);
      if (level % 7 == 0) goal *= 0.7;
    }
    std::size_t pick = pool.size();
    double best = 1e9;
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (used[i]) continue;
      if (level <= 10 && pool[i].board.box_count > 2) continue;
      const double diff = std::abs(pool[i].moves - goal);
      // The strict comparison keeps the first of equally near puzzles, which in the sorted pool is
      // never the one with more moves.
      if (diff < best) {
        best = diff;
        pick = i;
      }
    }
    // No unused puzzle is allowed at this level, so the curve ends and the set comes out shorter.
    // With enough puzzles it has 1 + 159 + 10 = 170.
    if (pick == pool.size()) break;
    used[pick] = true;
    set.push_back(pool[pick]);
  }
  for (const auto& g : finale) set.push_back(g);
  for (std::size_t i = 0; i < set.size(); ++i) set[i].author = kAuthors[rng.below(4)];
  log << "pool " << pool.size() << ", set " << set.size() << '\n';
  return set;
}

// Lines end in an explicit CR LF, so a file should be opened in binary mode, or Windows would add
// a second CR. The blank line goes between puzzles, not after the last, and Limit is the solver's
// move count.
void write_puzzle_file(const std::vector<GeneratedPuzzle>& set, std::ostream& out) {
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (i > 0) out << "\r\n";
    for (const auto& row : board_to_rows(set[i].board)) out << row << "\r\n";
    out << "Title: Level " << i + 1 << "\r\n";
    out << "Author: " << set[i].author << "\r\n";
    out << "Limit: " << set[i].moves << "\r\n";
  }
}

}  // namespace puzzles
