/*
 * Handles a tap on the board. A tap on a cell beside the figure becomes an ordinary step or push
 * through the player's move methods; a tap farther away runs a breadth-first search over the grid
 * arrays in Globals and puts the figure straight on the goal. The search starts at the goal and
 * spreads to the figure, so the links it leaves can be followed forwards.
 */
#include "play/tap_to_move.h"

#include <cmath>

#include "play/moves.h"
#include "play/undo.h"
#include "state/constants.h"

namespace tv {
namespace {

// Cell states in the working grid.
constexpr int kBlocked = -2;
constexpr int kFree = -1;
constexpr int kReached = 1;
// The figure's cell is always current within 49 expansions on a 48-cell grid.
constexpr int kMaxExpansions = 50;

// Rounds down to a cell corner: with 48-pixel cells, a point 100 past the origin gives 96 past it.
// floor also keeps points before the origin in a negative cell, where a cast would pull them into
// cell 0.
double cell_corner(double p, double origin) {
  return kCell * std::floor((p - origin) / kCell) + origin;
}

}  // namespace

int get_grid(const player& p, double px, double py, int direction) {
  double nx = p.x, ny = p.y;
  switch (direction) {
    case kRight: nx += kCell; break;
    case kUp: ny -= kCell; break;
    case kLeft: nx -= kCell; break;
    case kDown: ny += kCell; break;
    default: return 0;
  }
  return cell_corner(px, kBoardX) == nx && cell_corner(py, kBoardY) == ny ? 1 : 0;
}

// Cells are numbered row by row from 0, so row 2, column 3 of the 8-wide grid is 19. Points off
// the board are not caught here; callers check the range.
int get_grid_index(double x, double y) {
  const int row = static_cast<int>(std::floor((y - kBoardY) / kCell));
  const int column = static_cast<int>(std::floor((x - kBoardX) / kCell));
  return row * kBoardColumns + column;
}

// Returns 0 only when the neighbour's index lies outside the grid, which makes solve_maze give up.
// A blocked or already reached cell also returns 1, but is not queued again, so a cell enters the
// queue at most once.
int add(Globals& g, int a, int o) {
  const int n = a + o;
  if (n < 0 || n >= kMazeCells) return 0;
  if (g.mMazeWork[static_cast<std::size_t>(n)] == kFree) {
    g.mMazeWork[static_cast<std::size_t>(n)] = kReached;
    g.mMazeQueue[static_cast<std::size_t>(++g.mMazeLast)] = n;
    // The opposite offset leads back to the cell this one was reached from, one step nearer the
    // goal.
    g.mMazeBack[static_cast<std::size_t>(n)] = -o;
  }
  return 1;
}

char sv(int offset) {
  switch (offset) {
    case 1: return '1';
    case -8: return '2';
    case -1: return '3';
    case 8: return '4';
    default: return '0';
  }
}

std::string solve_maze(ControllerState& c, double x, double y) {
  const rt::World& w = c.world();
  const player* p = w.first<player>();
  if (p == nullptr) return "";
  // A point off the board has no cell in the grid (a column past the eighth would
  // otherwise land in the next row).
  if (x < kBoardX || y < kBoardY || x >= kBoardX + kBoardColumns * kCell) return "";
  const int start = get_grid_index(p->x, p->y);
  const int goal = get_grid_index(x, y);
  if (goal < 0 || goal >= kMazeCells || start < 0 || start >= kMazeCells) return "";
  if (start == goal || is_place_free(w, x, y, 0) == 0) return "";

  Globals& g = c.g();
  for (int i = 0; i < kMazeCells; ++i) {
    const auto k = static_cast<std::size_t>(i);
    g.mMazeBack[k] = -1;
    // Works on a copy, because boxes move between searches while mMaze holds just the walls.
    g.mMazeWork[k] = g.mMaze[k] == -2 ? kBlocked : kFree;
  }
  for (const box* b : w.each<box>()) {
    const int cell = get_grid_index(b->x, b->y);
    if (cell >= 0 && cell < kMazeCells) g.mMazeWork[static_cast<std::size_t>(cell)] = kBlocked;
  }

  // mMazeLast is the index of the last queued cell, not a count; add raises it before writing.
  g.mMazeLast = 0;
  g.mMazeQueue[0] = goal;
  g.mMazeWork[static_cast<std::size_t>(goal)] = kReached;
  int head = 0;
  int current = goal;
  int expansions = 0;
  while (current != start) {
    if (expansions >= kMaxExpansions) return "";
    if (add(g, current, 1) == 0 || add(g, current, -1) == 0 || add(g, current, 8) == 0 ||
        add(g, current, -8) == 0) {
      return "";
    }
    ++expansions;
    // The queue is used up without meeting the figure, so there is no way through.
    if (head >= g.mMazeLast) return "";
    current = g.mMazeQueue[static_cast<std::size_t>(++head)];
  }

  std::string path;
  // With start 9 and goal 11 on an open row, cells 9 and 10 both hold 1, so the path is "11".
  for (int cell = start; cell != goal; cell += g.mMazeBack[static_cast<std::size_t>(cell)]) {
    path += sv(g.mMazeBack[static_cast<std::size_t>(cell)]);
  }
  return path;
}

void move_player_on_path(player& p, const std::string& path) {
  if (path.empty()) return;
  double x = p.x, y = p.y;
  for (char step : path) {
    switch (step) {
      case '1': x += kCell; break;
      case '2': y -= kCell; break;
      case '3': x -= kCell; break;
      case '4': y += kCell; break;
      default: break;
    }
  }
  p.x = x;
  p.y = y;
}

void tap_on_board(ControllerState& c, double px, double py) {
  player* p = c.world().first<player>();
  if (p == nullptr) return;
  if (get_grid(*p, px, py, kRight)) { p->move_right(); return; }
  if (get_grid(*p, px, py, kUp)) { p->move_up(); return; }
  if (get_grid(*p, px, py, kLeft)) { p->move_left(); return; }
  if (get_grid(*p, px, py, kDown)) { p->move_down(); return; }
  // Paths are a pointer scheme's help; a solved board takes no more moves.
  if (c.g().mController != 5 || c.mSolved == 1) return;
  const std::string path = solve_maze(c, px, py);
  if (path.empty()) return;
  move_player_on_path(*p, path);
  // The walk counts one move per cell but makes a single undo_add call, after both position and
  // count are up to date.
  c.mCurrentMoves += static_cast<int>(path.size());
  undo_add(c);
}

}  // namespace tv
