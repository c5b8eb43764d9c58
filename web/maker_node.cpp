// The maker alone, for Node and for a bare page: the test that holds the web build's
// boards to the desktop's, and the bench that times the maker on a slowed-down CPU. Not
// part of the game's page. Every answer is text in a buffer of its own, valid until the
// next call.
#include <emscripten/emscripten.h>

#include <string>

#include "maker/code.h"
#include "maker/daily.h"
#include "maker/maker.h"

namespace {

std::string answer;
maker::PuzzleMaker sliced;

const char* text_of_puzzle(const maker::PuzzleCode& code, const maker::MadePuzzle& puzzle) {
  answer.clear();
  for (const auto& line : maker::puzzle_lines(code, puzzle)) answer += line + "\n";
  return answer.c_str();
}

}  // namespace

extern "C" {

// The puzzle of a code as `torvelo-puzzles make` prints it, or "error: " and why.
EMSCRIPTEN_KEEPALIVE const char* maker_make(const char* text) {
  const maker::CodeReading r = maker::read_code(text);
  if (r.error != maker::CodeError::None) return (answer = "error: " + r.message).c_str();
  return text_of_puzzle(r.code, maker::make_puzzle(r.code));
}

// The code of a difficulty (0 easy, 1 medium, 2 hard) and seed, as `new --seed` prints it.
EMSCRIPTEN_KEEPALIVE const char* maker_new_code(int difficulty, unsigned seed) {
  if (difficulty < 0 || difficulty >= maker::kDifficulties) return "";
  return (answer = maker::code_text({1, static_cast<maker::Difficulty>(difficulty), seed})).c_str();
}

// The day's code for YYYY-MM-DD, or "" for a date that is not one.
EMSCRIPTEN_KEEPALIVE const char* maker_daily(const char* date) {
  const auto d = maker::read_date(date);
  return (answer = d ? maker::code_text(*maker::daily_code(*d)) : std::string()).c_str();
}

// The maker in slices, as the game runs it: 1 when started, 0 for a code that is not one.
EMSCRIPTEN_KEEPALIVE int maker_start(const char* text) {
  const maker::CodeReading r = maker::read_code(text);
  return r.error == maker::CodeError::None && sliced.start(r.code) ? 1 : 0;
}

// One slice of `budget` positions: 1 once the puzzle is made.
EMSCRIPTEN_KEEPALIVE int maker_step(unsigned budget) { return sliced.step(budget) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* maker_result() {
  if (!sliced.done()) return "";
  return text_of_puzzle(sliced.code(), sliced.puzzle());
}

}  // extern "C"
