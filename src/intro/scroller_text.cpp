#include "intro/scroller_text.h"

#include <string_view>

#include "shell/globals.h"

namespace tv {
namespace {

// The text font's character map: a letter's glyph is its place here.
constexpr std::string_view kGlyphOrder = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()!:-.,?_@<'/+";
constexpr int kBlankGlyph = 37;

// The closing blanks let the last words run off the left edge before anything follows.
std::string with_blanks(std::string_view words, std::size_t blanks) {
  return std::string(words) + std::string(blanks, ' ');
}

}  // namespace

int scroller_glyph(char ch) {
  const auto at = kGlyphOrder.find(ch);
  if (at != std::string_view::npos) return static_cast<int>(at) + 1;
  // Characters the font lacks keep the old code-minus-64 rule while that names a glyph
  // ("a" shows as "6"); anything below "A" would name no glyph at all and shows as a blank.
  const int code = static_cast<unsigned char>(ch) - 64;
  return code >= 1 && code <= static_cast<int>(kGlyphOrder.size()) ? code : kBlankGlyph;
}

const std::string& get_scrollertext(const Globals& g) {
  static const std::string first = with_blanks(
      "WELCOME TO TORVELO! PUSH EVERY BOX ONTO ITS TARGET IN 170 PUZZLES AND BEAT YOUR BEST. "
      "GREETINGS TO THE PIXEL PIRATES, CAPTAIN CHIPTUNE, THE BYTE BAKERS, LADY LOOPSTACK AND "
      "THE SCANLINE SOCIETY!!",
      42);
  static const std::string second = with_blanks(
      "THE SHAPE UP THERE IS DRAWN IN REAL VECTORS: EACH FACE IS TURNED, LIT AND FILLED AS IT "
      "SPINS AND MORPHS. THESE LETTERS RIDE A SINE WAVE AND TILT WITH IT. TORVELO RUNS ON PCS, "
      "PHONES, TABLETS AND A LITTLE TV CONSOLE. PRESS A BUTTON AND STEER THE SHAPE!",
      44);
  return g.g_scrollertext == 1 ? first : second;
}

}  // namespace tv
