#include "intro/scroller_text.h"

#include <string_view>

#include "state/globals.h"

namespace tv {
namespace {

// The characters the texts are written in, each standing at its glyph's place in the text
// font's character map; the apostrophe comes later in that map, past four the texts never use.
constexpr std::string_view kTextCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()!:-.,?";
constexpr int kApostropheGlyph = 49;
constexpr int kGlyphCount = 51;
constexpr int kBlankGlyph = 37;

// The closing blanks let the last words run off the left edge before anything follows.
std::string with_blanks(std::string_view words, std::size_t blanks) {
  return std::string(words) + std::string(blanks, ' ');
}

}  // namespace

int scroller_glyph(char ch) {
  if (ch == '\'') return kApostropheGlyph;
  const auto at = kTextCharacters.find(ch);
  if (at != std::string_view::npos) return static_cast<int>(at) + 1;
  // Any other character takes its code minus 64 ("_" shows as "4", "a" as "6"), as long as
  // that names a glyph of the strip; one that names none ("@", "/", "+") shows as a blank.
  const int code = static_cast<unsigned char>(ch) - 64;
  return code >= 1 && code <= kGlyphCount ? code : kBlankGlyph;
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
