#include "attempt/attempt_keeper.h"

#include <algorithm>
#include <filesystem>

#include "attempt/attempt_file.h"
#include "attempt/history_moves.h"
#include "attempt/puzzle_identity.h"
#include "attempt/resumed_notice.h"
#include "play/board.h"
#include "play/solved.h"
#include "state/controller_state.h"
#include "state/made_play.h"

namespace tv {

attempt_keeper::Seen attempt_keeper::now() const {
  const ControllerState& c = ctl(world());
  return {c.mCurrentPuzzle, c.mUndo_N, c.mUndo_item.revision()};
}

// A made puzzle's attempt is not kept: its board comes from a code, made over many frames
// after the puzzle opens, and the file keeps the attempt of a puzzle of the set meanwhile.
bool attempt_keeper::has_moves() const {
  const ControllerState& c = ctl(world());
  return c.mCurrentPuzzle != kMadePuzzle && c.mUndo_item.size() > 2;
}

bool attempt_keeper::over() const {
  // A solve ends the attempt at once, before its banner is up.
  return world().screen() != kScreenPuzzle || world().exists<solved>() || ctl(world()).mSolved == 1;
}

const std::string& attempt_keeper::identity() {
  if (!identity_) {
    const ControllerState& c = ctl(world());
    identity_ = puzzle_file_identity((std::filesystem::path(c.game.assets_folder) / c.mSaveFile).string());
  }
  return *identity_;
}

void attempt_keeper::keep() {
  ControllerState& c = ctl(world());
  const auto moves = history_moves(c.mUndo_item, c.g().mMaze);
  if (!moves || identity().empty()) {
    // Rather no attempt than one that no longer tells this one.
    end();
    return;
  }
  const KeptAttempt a{identity(), c.mCurrentPuzzle, std::clamp(c.mTime, 0, 999), c.mUndo_N, *moves};
  world().writer().put(kAttemptFile, attempt_lines(a));
  kept_ = true;
}

void attempt_keeper::end() {
  if (kept_) world().writer().remove(kAttemptFile);
  kept_ = false;
  timer[0] = -1;
}

void attempt_keeper::puzzle_opened() {
  ControllerState& c = ctl(world());
  kept_ = false;
  timer[0] = -1;
  if (c.mCurrentPuzzle == kMadePuzzle) {
    seen_ = now();
    return;
  }
  // Read now, with the puzzle just read from the same file, and never at a move.
  identity();
  const auto lines = world().writer().read_lines(kAttemptFile, attempt_read_limits());
  const auto a = lines ? read_attempt(*lines) : std::nullopt;
  if (a && a->puzzle == c.mCurrentPuzzle && c.mLimit != -1 && a->puzzles == identity()) {
    if (replay_moves(c, a->moves, a->at)) {
      c.mTime = a->time;
      kept_ = true;
      timer[0] = kResumedFrames;
    } else {
      set_puzzle(c, c.mCurrentPuzzle);  // fresh, as if nothing had been kept
    }
  }
  seen_ = now();
}

void attempt_keeper::restarted() {
  end();
  seen_ = now();
}

void attempt_keeper::on_screen_start() {
  // The puzzle's own start comes first, from the hub (puzzle_opened); any other screen
  // means the puzzle was left.
  if (world().screen() != kScreenPuzzle) end();
}

void attempt_keeper::on_step() {
  if (world().screen() != kScreenPuzzle) return;
  if (over()) {
    end();
    return;
  }
  const Seen s = now();
  if (s == seen_) return;
  seen_ = s;
  if (has_moves()) keep();
}

void attempt_keeper::on_suspend() {
  if (over()) return;
  // The clock has run on since the last move: the attempt as it stands now, kept or new.
  const bool changed = now() != seen_;
  seen_ = now();
  if (kept_ || (changed && has_moves())) keep();
}

void attempt_keeper::on_timer(int n) {
  if (n == 0) timer[0] = -1;
}

void attempt_keeper::on_draw(rt::Canvas& canvas) {
  if (resuming() && !over()) draw_resumed(ctl(world()), canvas);
}

void attempt_keeper::dump_fields(nlohmann::json& f) const {
  f["kept"] = kept_;
  f["resuming"] = resuming();
}

void start_attempt_keeper(ControllerState& c) { c.world().create<attempt_keeper>(0, 0); }

void resume_attempt(ControllerState& c) {
  if (attempt_keeper* k = c.world().first<attempt_keeper>()) k->puzzle_opened();
}

void attempt_restarted(ControllerState& c) {
  if (attempt_keeper* k = c.world().first<attempt_keeper>()) k->restarted();
}

}  // namespace tv
