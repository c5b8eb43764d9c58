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

}  // namespace

std::optional<std::string> history_moves(const UndoHistory& history) {
  std::string moves;
  bool whole = true;
  UndoPosition before;
  history.visit([&](std::size_t k, const UndoPosition& p) {
    if (!whole) return;
    if (!p.has_player || (k == 1 && p.moves != 0)) {
      whole = false;
    } else if (k > 1) {
      const int d = direction_of(p.player_x - before.player_x, p.player_y - before.player_y);
      if (d < 0 || p.moves != before.moves + 1) {
        whole = false;
        return;
      }
      const char step = kSteps[d];
      moves += p.boxes == before.boxes ? step : static_cast<char>(std::toupper(step));
    }
    before = p;
  });
  if (!whole) return std::nullopt;
  return moves;
}

bool replay_moves(ControllerState& c, std::string_view moves, int at) {
  rt::World& w = c.world();
  // Nobody hears of these moves: they were heard of when they were first made.
  const Requests heard = c.requests;
  c.requests.player_moved = nullptr;
  c.requests.box_moved = nullptr;
  bool legal = true;
  for (const char m : moves) {
    player* figure = w.first<player>();
    const auto d = std::string_view(kSteps).find(static_cast<char>(std::tolower(m)));
    if (figure == nullptr || d == std::string_view::npos) {
      legal = false;
      break;
    }
    const bool push = std::isupper(static_cast<unsigned char>(m)) != 0;
    const bool onto_box = w.at<box>(figure->x + kDx[d] + 1, figure->y + kDy[d] + 1) != nullptr;
    const int entries = c.mUndo_N;
    switch (d) {
      case 0: figure->move_left(); break;
      case 1: figure->move_up(); break;
      case 2: figure->move_right(); break;
      default: figure->move_down(); break;
    }
    if (push != onto_box || c.mUndo_N != entries + 1 || c.mSolved == 1) {
      legal = false;
      break;
    }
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
