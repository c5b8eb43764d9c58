/*
 * Passes a hint request to the help instance when the screen allows it, and draws the command's
 * name beside its button.
 */
#include "help/hint_command.h"

#include "help/help_search.h"
#include "play/solved.h"
#include "state/controller_state.h"

namespace tv {

void hint::on_step() {
  if (world().exists<solved>()) world().remove(*this);
}

void cmd_hint(ControllerState& c) {
  if (c.screen() != kScreenPuzzle || c.world().exists<solved>() || c.mSolved == 1) return;
  // Without a help instance the command does nothing.
  if (help* h = c.world().first<help>()) h->ask();
}

void draw_hint_help(const ControllerState& c, rt::Canvas& canvas) {
  const int scheme = c.g().mController;
  // Schemes outside 0 to 4 get no text.
  if (scheme < 0 || scheme > 4 || c.world().exists<solved>()) return;
  // "$" is the F8 key's cap; every pad shows its right trigger.
  canvas.text(c.game.font_buttons, 336, 364, scheme == 0 ? "$" : ">");
  canvas.text(c.game.font16, 368, 368, "HINT");
}

}  // namespace tv
