/*
 * Turns a date, a difficulty with random numbers, or an address fragment into a puzzle code and
 * hands it to play_made_puzzle. That fills the hub's mMade with the code, the day and the best
 * results, and only then goes to the puzzle screen, whose made_puzzle reads them there.
 */
#include "made/made_start.h"

#include "made/daily_streak.h"
#include "made/made_file.h"
#include "maker/daily.h"
#include "maker/maker.h"

namespace tv {

void play_made_puzzle(ControllerState& c, const maker::PuzzleCode& code) {
  if (!maker::valid(code)) return;
  const std::string text = maker::code_text(code);
  MadePlay& m = c.mMade;
  // The board made last is kept: playing its code again needs no making.
  if (m.code != text) m = MadePlay{};
  m.code = text;
  // Noted only when coming from another puzzle: storing kMadePuzzle here would make
  // leave_made_puzzle lead back to the made puzzle.
  if (c.mCurrentPuzzle != kMadePuzzle) m.index_puzzle = c.mCurrentPuzzle;
  // However it was reached, the day's code played on its day is the day's puzzle.
  m.day.clear();
  if (const auto date = today(c.world())) {
    if (maker::daily_code(*date) == code) m.day = date_text(*date);
  }
  load_made_records(c);
  const MadeRecord* r = made_record(c, text);
  m.best_moves = r ? r->moves : 999;
  m.best_seconds = r ? r->seconds : 999;
  c.mCurrentPuzzle = kMadePuzzle;
  c.world().goto_screen(kScreenPuzzle);
}

void play_daily_puzzle(ControllerState& c) {
  const auto date = today(c.world());
  if (!date) return;
  if (const auto code = maker::daily_code(*date)) play_made_puzzle(c, *code);
}

void play_new_puzzle(ControllerState& c, maker::Difficulty difficulty) {
  rt::Random& random = c.world().random();
  // Two draws of 30 bits are joined into one number of 60. They are separate statements because
  // C++ leaves the order of two calls around | open, and a replay needs the same order.
  const auto high = static_cast<std::uint64_t>(random.range(0, (1 << 30) - 1));
  const auto low = static_cast<std::uint64_t>(random.range(0, (1 << 30) - 1));
  play_made_puzzle(c, maker::code_for_seed(difficulty, high << 30 | low));
}

void leave_made_puzzle(ControllerState& c) {
  if (c.mCurrentPuzzle == kMadePuzzle) c.mCurrentPuzzle = c.mMade.index_puzzle;
}

std::optional<maker::PuzzleCode> code_of_fragment(std::string_view fragment) {
  constexpr std::string_view kPlay = "play=";
  if (fragment.substr(0, kPlay.size()) != kPlay) return std::nullopt;
  const maker::CodeReading r = maker::read_code(fragment.substr(kPlay.size()));
  if (r.error != maker::CodeError::None) return std::nullopt;
  return r.code;
}

bool take_address_request(ControllerState& c) {
  MadeRecords& run = c.game.made;
  if (run.address_taken) return false;
  // Set before the fragment is read, so that a fragment without a code is not tried again either.
  run.address_taken = true;
  const auto code = code_of_fragment(c.world().platform().address_fragment);
  if (!code) return false;
  play_made_puzzle(c, *code);
  return true;
}

}  // namespace tv
