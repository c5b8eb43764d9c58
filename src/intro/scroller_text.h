#pragma once
// What the sine scroller says and which glyph each character shows.
#include <string>

namespace tv {

struct Globals;

// The glyph number (from 1) of a character in the letters' strip, which holds the text
// font's glyphs in the order of its character map.
int scroller_glyph(char ch);

// The first text while g_scrollertext is 1, the second otherwise. Their lengths time the
// intro: the first runs 236 letters (the last 42 blank), the second 295 (the last 44 blank).
const std::string& get_scrollertext(const Globals& g);

}  // namespace tv
