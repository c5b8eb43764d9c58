#include "attempt/history_moves.h"

#include <cctype>

#include "play/moves.h"
#include "play/pieces.h"
#include "play/undo.h"

namespace tv {
namespace {

// The letter of one move in "l u r d" order, as the solver spells them.
constexpr char kSteps[] = "lurd";
constexpr int kDx[] = {-kCell, 0, kCell, 0};
constexpr int kDy[] = {0, -kCell, 0, kCell};

int direction_of(int dx, int dy) {
  for (int d = 0; d < 4; ++d) {
    if (dx == kDx[d] && dy == kDy[d]) return d;
  }
  return -1;
}

// The path grid's cell of a corner on the board, or -1.
int cell_of(int x, int y) {
  if ((x - kBoardX) % kCell != 0 || (y - kBoardY) % kCell != 0 || x < kBoardX || y < kBoardY) return -1;
  const int col = (x - kBoardX) / kCell, row = (y - kBoardY) / kCell;
  if (col >= kBoardColumns || row >= kBoardRows) return -1;
  return row * kBoardColumns + col;
}

// A shortest walk from one cell to another over open cells clear of the boxes, as letters;
// empty when there is none.
std::string walk_between(const std::array<int, kMazeCells>& maze, const UndoPosition& at, int from, int to) {
  std::array<bool, kMazeCells> blocked{};
  for (int i = 0; i < kMazeCells; ++i) blocked[static_cast<std::size_t>(i)] = maze[static_cast<std::size_t>(i)] == -2;
  for (const auto& [x, y] : at.boxes) {
    if (const int cell = cell_of(x, y); cell >= 0) blocked[static_cast<std::size_t>(cell)] = true;
  }
  std::array<int, kMazeCells> came{};  // the direction each cell was reached in, -1 for none
  came.fill(-1);
  std::array<int, kMazeCells> queue{};
  int head = 0, tail = 0;
  queue[static_cast<std::size_t>(tail++)] = from;
  came[static_cast<std::size_t>(from)] = 4;
  while (head < tail && came[static_cast<std::size_t>(to)] < 0) {
    const int cell = queue[static_cast<std::size_t>(head++)];
    const int col = cell % kBoardColumns, row = cell / kBoardColumns;
    for (int d = 0; d < 4; ++d) {
      const int c = col + kDx[d] / kCell, r = row + kDy[d] / kCell;
      if (c < 0 || c >= kBoardColumns || r < 0 || r >= kBoardRows) continue;
      const auto next = static_cast<std::size_t>(r * kBoardColumns + c);
      if (blocked[next] || came[next] >= 0) continue;
      came[next] = d;
      queue[static_cast<std::size_t>(tail++)] = static_cast<int>(next);
    }
  }
  if (came[static_cast<std::size_t>(to)] < 0) return {};
  std::string path;
  for (int cell = to; cell != from;) {
    const int d = came[static_cast<std::size_t>(cell)];
    path.insert(path.begin(), kSteps[d]);
    cell -= (kDy[d] / kCell) * kBoardColumns + kDx[d] / kCell;
  }
  return path;
}

// The figure walks the steps in one go, as a tapped path: one entry for them all.
bool walk(ControllerState& c, std::string_view steps) {
  rt::World& w = c.world();
  player* figure = w.first<player>();
  if (figure == nullptr || steps.empty()) return false;
  double x = figure->x, y = figure->y;
  for (const char s : steps) {
    const auto d = std::string_view(kSteps).find(s);
    if (d == std::string_view::npos) return false;
    x += kDx[d];
    y += kDy[d];
    if (is_place_free(w, x, y, 1) == 0) return false;
  }
  figure->x = x;
  figure->y = y;
  c.mCurrentMoves += static_cast<int>(steps.size());
  undo_add(c);
  return true;
}

// One step or push by the figure's own move, checked against its letter.
bool step(ControllerState& c, char m) {
  rt::World& w = c.world();
  player* figure = w.first<player>();
  const auto d = std::string_view(kSteps).find(static_cast<char>(std::tolower(static_cast<unsigned char>(m))));
  if (figure == nullptr || d == std::string_view::npos) return false;
  const bool push = std::isupper(static_cast<unsigned char>(m)) != 0;
  const bool onto_box = w.at<box>(figure->x + kDx[d] + 1, figure->y + kDy[d] + 1) != nullptr;
  const int entries = c.mUndo_N;
  switch (d) {
    case 0: figure->move_left(); break;
    case 1: figure->move_up(); break;
    case 2: figure->move_right(); break;
    default: figure->move_down(); break;
  }
  return push == onto_box && c.mUndo_N == entries + 1;
}

}  // namespace

std::optional<std::string> history_moves(const UndoHistory& history, const std::array<int, kMazeCells>& maze) {
  std::string moves;
  bool whole = true;
  UndoPosition before;
  history.visit([&](std::size_t k, const UndoPosition& p) {
    if (!whole) return;
    if (!p.has_player || (k == 1 && p.moves != 0)) {
      whole = false;
    } else if (k > 1) {
      const int dx = p.player_x - before.player_x, dy = p.player_y - before.player_y;
      const int d = direction_of(dx, dy);
      if (d >= 0 && p.moves == before.moves + 1) {
        const char letter = kSteps[d];
        moves += p.boxes == before.boxes ? letter : static_cast<char>(std::toupper(letter));
      } else {
        // A walk in one go pushes nothing, and counts as many moves as its steps.
        const int from = cell_of(before.player_x, before.player_y), to = cell_of(p.player_x, p.player_y);
        const std::string path =
            from >= 0 && to >= 0 && p.boxes == before.boxes ? walk_between(maze, p, from, to) : std::string();
        if (path.empty() || p.moves != before.moves + static_cast<int>(path.size())) {
          whole = false;
          return;
        }
        moves += '(' + path + ')';
      }
    }
    before = p;
  });
  if (!whole) return std::nullopt;
  return moves;
}

bool replay_moves(ControllerState& c, std::string_view moves, int at) {
  // Nobody hears of these moves: they were heard of when they were first made.
  const Requests heard = c.requests;
  c.requests.player_moved = nullptr;
  c.requests.box_moved = nullptr;
  bool legal = true;
  for (std::size_t i = 0; legal && i < moves.size(); ++i) {
    if (moves[i] == '(') {
      const std::size_t end = moves.find(')', i);
      legal = end != std::string_view::npos && walk(c, moves.substr(i + 1, end - i - 1));
      i = end;
    } else {
      legal = step(c, moves[i]);
    }
    legal = legal && c.mSolved == 0;
  }
  c.requests = heard;
  if (!legal) return false;
  while (c.mUndo_N > at) {
    const int entries = c.mUndo_N;
    undo_undo_move(c);
    if (c.mUndo_N != entries - 1) return false;
  }
  return c.mUndo_N == at;
}

}  // namespace tv
