/*
 * Turns key and pad presses into one-cell steps and pushes. The four move methods, also called
 * from the drag and tap code, all end in player::move, which asks get_ID_movable_box for a push
 * first and is_place_free for a plain step second, then updates the move count, the undo history
 * and mSolved.
 */
#include "play/moves.h"

#include "input/input_mapping.h"
#include "play/swiper_player.h"
#include "play/solved.h"
#include "play/undo.h"
#include "state/constants.h"
#include "state/controller_state.h"

namespace tv {

int is_place_free(const rt::World& world, double x, double y, double offset) {
  const double px = x + offset, py = y + offset;
  return world.at<box>(px, py) == nullptr && world.at<border>(px, py) == nullptr ? 1 : 0;
}

box* get_ID_movable_box(const rt::World& world, double x, double y, int direction) {
  // One pixel inside the corner, so a neighbour that merely shares the edge is not hit.
  box* b = world.at<box>(x + 1, y + 1);
  if (b == nullptr) return nullptr;
  double bx = x, by = y;
  switch (direction) {
    case kRight: bx += kCell; break;
    case kUp: by -= kCell; break;
    case kLeft: bx -= kCell; break;
    case kDown: by += kCell; break;
    default: return nullptr;
  }
  return is_place_free(world, bx, by, 1) == 1 ? b : nullptr;
}

double box::draw_alpha() const { return world().at<dot>(x + 1, y + 1) != nullptr ? 0.5 : 1.0; }

void box::on_draw(rt::Canvas& canvas) {
  if (sprite == nullptr) return;
  canvas.image(*sprite, static_cast<int>(image_index), x, y, image_xscale, image_yscale,
               image_angle, draw_alpha() * image_alpha);
}

void player::on_create() {
  board_piece::on_create();
  // One detector serves the whole screen: a restart re-creates the figure, not the drag.
  if (!world().exists<swiper_player>()) world().create<swiper_player>(592, 352);
}

void player::on_step() {
  rt::World& w = world();
  Globals& g = ctl(w).g();
  // These are separate tests, so two directions pressed in the same step make two moves, the
  // second from the new position.
  if (joystick_press(w, g, 13) || key_press(w, g, "vk_left")) move_left();
  if (joystick_press(w, g, 12) || key_press(w, g, "vk_up")) move_up();
  if (joystick_press(w, g, 11) || key_press(w, g, "vk_right")) move_right();
  if (joystick_press(w, g, 14) || key_press(w, g, "vk_down")) move_down();
}

void player::move_left() { move(-kCell, 0, kLeft); }
void player::move_up() { move(0, -kCell, kUp); }
void player::move_right() { move(kCell, 0, kRight); }
void player::move_down() { move(0, kCell, kDown); }

void player::move(int dx, int dy, int angle) {
  ControllerState& c = ctl(world());
  if (c.mSolved == 1) return;
  int solved_now = 0;
  // The target cell is passed in, so a push to the right looks for the box at x + kCell and for
  // room at x + 2 * kCell.
  if (box* b = get_ID_movable_box(world(), x + dx, y + dy, angle)) {
    b->x += dx;
    b->y += dy;
    x += dx;
    y += dy;
    // Must follow the box's move, since it tests where the boxes stand now. A plain step moves no
    // box and leaves solved_now at 0.
    solved_now = check_solved(world());
    ++c.mCurrentMoves;
    if (c.requests.box_moved) c.requests.box_moved(world());
    if (c.requests.player_moved) c.requests.player_moved(world());
    undo_add(c);
  } else if (is_place_free(world(), x + dx, y + dy, 1) == 1) {
    x += dx;
    y += dy;
    ++c.mCurrentMoves;
    if (c.requests.player_moved) c.requests.player_moved(world());
    undo_add(c);
  }
  c.mSolved = solved_now;
}

}  // namespace tv
