#include "play/solved.h"

#include <algorithm>

#include "input/touch_buttons.h"

#include "play/pieces.h"
#include "records/records_file.h"
#include "state/constants.h"
#include "state/controller_state.h"
#include "state/text_format.h"

namespace tv {
namespace {

// Where the line stands on the banner: from (96, 24) of its image, within the plain band
// between the two bars beside the gems (x 78..81 and 558..561 of the image), and a few
// pixels clear of them.
constexpr double kLineX = 96;
constexpr double kLineY = 24;
constexpr double kBandLeft = 82;
constexpr double kBandRight = 558;
constexpr double kBandMargin = 6;

}  // namespace

int check_solved(const rt::World& world) {
  for (const box* b : world.each<box>()) {
    if (world.at<dot>(b->x + 1, b->y + 1) == nullptr) return 0;
  }
  return 1;
}

std::string solved_text(long long moves, long long seconds) {
  return "SOLVED IN " + std::to_string(moves) + " MOVES IN " + get_time(seconds);
}

void clock_tick(ControllerState& c) {
  if (c.world().exists<solved>()) return;  // stopped for good on this screen
  if (c.mTime < 999) {
    ++c.mTime;
    c.timer[0] = c.mTick;
  }
}

void solved::on_create() {
  ControllerState& c = ctl(world());
  write_puzzle_save(c, c.mCurrentPuzzle);
  // Undo, redo, restart and the way back are done with; the banner leads to the index itself.
  for (undo* b : world().each<undo>()) world().remove(*b);
  for (redo* b : world().each<redo>()) world().remove(*b);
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
  const ControllerState& c = ctl(world());
  if (sprite != nullptr) canvas.image(*sprite, 0, x, y);
  const std::string line = solved_text(c.mCurrentMoves, c.mTime);
  const rt::Font& font = c.game.font16;
  // Up to 999 moves the line fits from 96 on. Four digits need a glyph more than that
  // leaves: the line moves left to the middle of the band. Five and more would not fit
  // the band at all, so the line is narrowed to it.
  const double width = static_cast<double>(font.glyph_width()) * static_cast<double>(line.size());
  double left = kLineX;
  double narrowing = 1.0;
  if (kLineX + width > kBandRight - kBandMargin) {
    narrowing = std::min(1.0, (kBandRight - kBandLeft - 2 * kBandMargin) / width);
    left = (kBandLeft + kBandRight - width * narrowing) / 2;
  }
  canvas.text(font, x + left, y + kLineY, line, narrowing);
}

void solved::on_destroy() {
  ControllerState& c = ctl(world());
  c.mSolved = 0;
  world().goto_screen(kScreenIndex);
}

}  // namespace tv
