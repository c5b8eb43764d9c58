/*
 * Builds the text that passes a solve on from the hub's moves, time and made puzzle, and hands it
 * to the platform with a "play=" fragment that code_of_fragment can read back.
 */
#include "made/share_line.h"

#include "made/made_puzzle.h"
#include "maker/code.h"
#include "play/solved.h"
#include "state/text_format.h"

namespace tv {

std::string share_line(const ControllerState& c) {
  const MadePlay& m = c.mMade;
  std::string what;
  if (!m.day.empty()) {
    what = "daily " + m.day;
  } else {
    const maker::CodeReading r = maker::read_code(m.code);
    what = std::string(r.error == maker::CodeError::None ? maker::difficulty_name(r.code.difficulty) : "made") +
           " puzzle";
  }
  return "Torvelo " + what + ": " + std::to_string(c.mCurrentMoves) + " moves (minimal " +
         std::to_string(m.limit) + "), " + get_time(c.mTime) + " \u2014 " + m.code;
}

void share_made_puzzle(ControllerState& c) {
  rt::World& w = c.world();
  // A negative limit means that the board is not made yet, so there would be no minimum to print.
  if (c.mCurrentPuzzle != kMadePuzzle || c.mMade.limit < 0 || !w.exists<solved>()) return;
  w.platform().share({share_line(c), "play=" + c.mMade.code});
  // From now on the screen draws "SHARED!" in place of the share command.
  if (made_puzzle* m = w.first<made_puzzle>()) m->note_shared();
}

}  // namespace tv
