#include "play/solved.h"

#include "input/touch_buttons.h"

#include "play/pieces.h"
#include "records/records_file.h"
#include "shell/constants.h"
#include "shell/controller.h"
#include "shell/text_format.h"

namespace tv {

int check_solved(const rt::World& world) {
  for (const box* b : world.each<box>()) {
    if (world.at<dot>(b->x + 1, b->y + 1) == nullptr) return 0;
  }
  return 1;
}

std::string solved_text(long long moves, long long seconds) {
  return "SOLVED IN " + std::to_string(moves) + " MOVES IN " + get_time(seconds);
}

void clock_tick(controller& c) {
  if (c.world().exists<solved>()) return;  // stopped for good on this screen
  if (c.mTime < 999) {
    ++c.mTime;
    c.timer[0] = c.mTick;
  }
}

void solved::on_create() {
  controller& c = ctl(world());
  write_puzzle_save(c, c.mCurrentPuzzle);
  // Undo, restart and the way back are done with; the banner leads to the index itself.
  for (undo* b : world().each<undo>()) world().remove(*b);
  for (restart* b : world().each<restart>()) world().remove(*b);
  for (index* b : world().each<index>()) world().remove(*b);
  sprite = &world().sprite("solved");
  x = 0;
  y = kPageHeight - sprite->frame_height;
  // The banner covers the button help along the bottom: it is the one thing to read now.
  depth = -20000;
  visible = true;
}

void solved::on_draw(rt::Canvas& canvas) {
  const controller& c = ctl(world());
  if (sprite != nullptr) canvas.image(*sprite, 0, x, y);
  canvas.text(c.game.font16, x + 96, y + 24, solved_text(c.mCurrentMoves, c.mTime));
}

void solved::on_destroy() {
  controller& c = ctl(world());
  c.mSolved = 0;
  world().goto_screen(kScreenIndex);
}

}  // namespace tv
