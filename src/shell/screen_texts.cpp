#include "shell/screen_texts.h"

#include "index/entry_text.h"
#include "input/touch_buttons.h"
#include "intro/sinusscroller.h"
#include "records/records_file.h"
#include "records/settings_file.h"
#include "state/text_format.h"
#include "vector/object.h"

namespace tv {
namespace {

constexpr double kGlyph = 16;

// The fourth digit of the settings: 2 while the virtual gamepad is on. The pad exists only
// under mouse/touch, so every other scheme gets the side panel whatever the file says (the
// one-line layout would run into the button help there).
int pad_setting(const controller& c) {
  return c.g().mController == 5 ? get_virtualgamepad_setting(c) : 1;
}

}  // namespace

// Pairs of top edge and text. No x is stored, because center_x derives it from the length of the
// text.
const std::vector<std::pair<double, std::string>> kCredits = {
    {200, "A NORTHWIND PIXEL WORKS GAME 2025"},
    {248, "A GAME BY THE LEAD CODER"},
    {264, "PUZZLES BY THE GRID KEEPER"},
    {296, "MUSIC BY CHIPWRIGHT/BASSLINE/SAWTOOTH"},
    {312, "TRIANGLE/NOISE/ARPEGGIO"},
    {344, "GRAPHICS BY THE PIXEL SMITH"},
    {360, "AND THE VECTOR TAMER"},
};

// A text of 24 characters is 384 pixels wide, which leaves 256 and puts its left edge at 128.
// Beyond 40 characters the edge falls left of the view. The width assumes scale 1.
double center_x(double dx, const std::string& text) {
  return (640.0 - kGlyph * static_cast<double>(text.size())) / 2.0 + dx;
}

void draw_center(rt::Canvas& canvas, const rt::Font& font, double dx, double y, const std::string& text) {
  canvas.text(font, center_x(dx, text), y, text);
}

std::vector<ScreenText> intro_texts(controller& c) {
  std::vector<ScreenText> out;
  if (vector_object_exists(c.world())) return out;
  // The sine scroller pushes the credits out to the left and, once they are past, they
  // stay gone while it runs.
  const bool scrolling = c.world().exists<sinusscroller>();
  if (scrolling && c.g().mSinusX > sinusscroller::kCreditsStop) return out;
  const double dx = scrolling ? -c.g().mSinusX : 0;
  for (const auto& [y, text] : kCredits) out.push_back({&c.game.font16, center_x(dx, text), y, text});
  return out;
}

std::vector<ScreenText> index_hint_texts(controller& c) {
  const rt::Font* f = &c.game.font16;
  const rt::Font* b = &c.game.font_buttons;
  const int scheme = c.g().mController;
  std::vector<ScreenText> out;
  out.push_back({f, 16, 48, "WELCOME TO TORVELO!", 1.5});
  if (scheme >= 1 && scheme <= 4) {
    out.push_back({f, 16, 112, "PRESS   TO SELECT PUZZLE"});
    out.push_back({f, 16, 144, "USE D-PAD AND     TO NAVIGATE!"});
  } else if (scheme == 5) {
    out.push_back({f, 16, 96, "PLEASE SELECT A PUZZLE!"});
    out.push_back({f, 16, 128, "SWIPE UP AND DOWN"});
    out.push_back({f, 16, 144, "TO MOVE THE PAGE!"});
  } else if (scheme == 0) {
    out.push_back({f, 16, 96, "PLEASE SELECT A PUZZLE!"});
    out.push_back({f, 16, 128, "USE ARROW KEYS AND PAGE UP"});
    out.push_back({f, 16, 144, "AND DOWN TO MOVE THE PAGE!"});
  }
  if (scheme >= 1 && scheme <= 4) {
    static const char* const kSelect[] = {"", "2", "a", "O", "c"};
    out.push_back({b, 108, 108, kSelect[scheme]});
    out.push_back({b, 236, 140, "<"});
    out.push_back({b, 268, 140, ">"});
  }
  // The made puzzles' entries below the list, in the room left under the help.
  if (scheme >= 1 && scheme <= 4) {
    static const char* const kTopFace[] = {"", "4", "y", "Y", "t"};
    out.push_back({f, 16, 176, "PRESS   FOR NEW PUZZLES BELOW!"});
    out.push_back({b, 108, 172, kTopFace[scheme]});
  } else if (scheme == 5) {
    out.push_back({f, 16, 176, "TAP BELOW FOR NEW PUZZLES!"});
  } else if (scheme == 0) {
    out.push_back({f, 16, 176, "KEYS D E M H C: NEW PUZZLES BELOW"});
  }
  return out;
}

std::vector<ScreenText> index_texts(controller& c) {
  std::vector<ScreenText> out = index_hint_texts(c);
  for (int i = 1; i <= kPuzzles; ++i) {
    out.push_back({&c.game.font16, c.mCursorX[i], c.mCursorY[i], index_entry_text(c.mPuzzleList[i], i)});
  }
  return out;
}

std::vector<ScreenImage> index_images(controller& c) {
  std::vector<ScreenImage> out;
  for (int i = 1; i <= kPuzzles; ++i) {
    const int state = entry_state(c.mPuzzleList[i]);
    // Unsolved entries add nothing, so a position in this list does not tell the puzzle number.
    if (state == 0) continue;
    out.push_back({state == 2 ? "done_optimal" : "done", c.mCursorX[i] + 64, c.mCursorY[i]});
  }
  return out;
}

std::vector<ScreenText> puzzle_texts(controller& c) {
  const rt::Font* f = &c.game.font16;
  const rt::Font* b = &c.game.font_buttons;
  std::vector<ScreenText> out;
  if (c.mCurrentPuzzle == kMadePuzzle) {
    // Said by what it is: the day's, or its code. No minimum until it is made.
    // Ten glyphs at most, as "PUZZLE 170": the title's room on a phone holds no more.
    out.push_back({f, 16, 16, c.mMade.day.empty() ? c.mMade.code : c.mMade.day, 1.5});
    if (c.mLimit >= 0) out.push_back({f, 16, 96, "MINIMAL " + std::to_string(c.mLimit)});
  } else {
    out.push_back({f, 16, 16, "PUZZLE " + std::to_string(c.mCurrentPuzzle), 1.5});
    out.push_back({f, 16, 96, "MINIMAL " + std::to_string(c.mLimit)});
  }
  const bool no_record = c.mSave_Moves >= 999;
  if (pad_setting(c) == 1) {
    out.push_back({f, 16, 160, "CURRENT"});
    out.push_back({f, 32, 176, "MOVE " + std::to_string(c.mCurrentMoves)});
    out.push_back({f, 32, 192, "TIME " + get_time(c.mTime)});
    if (no_record) {
      out.push_back({f, 16, 256, "NO RECORD"});
    } else {
      out.push_back({f, 16, 256, "RECORD"});
      out.push_back({f, 32, 272, "MOVE " + get_moves(c.mSave_Moves)});
      out.push_back({f, 32, 288, "TIME " + get_time(c.mSave_Time)});
    }
  } else {
    std::string line = pad3(c.mCurrentMoves) + " " + get_time(c.mTime);
    line += no_record ? "   NO RECORD" : "   REC " + pad3(c.mSave_Moves) + " " + get_time(c.mSave_Time);
    out.push_back({f, 224, 368, line});
  }
  const int scheme = c.g().mController;
  if (scheme >= 0 && scheme <= 4) {
    static const char* const kGlyphs[5][3] = {
        {"!", "@", "%"}, {"1", "4", "("}, {"x", "y", "("}, {"U", "Y", "("}, {"s", "t", "("}};
    out.push_back({f, 16, 368, "  UNDO     RESTART               CLEAR"});
    out.push_back({b, 16, 364, kGlyphs[scheme][0]});
    out.push_back({b, 160, 364, kGlyphs[scheme][1]});
    out.push_back({b, 510, 364, kGlyphs[scheme][2]});
    // Redo stands over undo, in the free corner between the side panel and the help line:
    // F9, or the left trigger of every pad.
    out.push_back({f, 48, 350, "REDO"});
    out.push_back({b, 16, 346, scheme == 0 ? "&" : "<"});
  }
  return out;
}

void draw_screen_texts(controller& c, rt::Canvas& canvas) {
  const std::string screen = c.screen();
  std::vector<ScreenText> texts;
  if (screen == kScreenIntro) {
    texts = intro_texts(c);
  } else if (screen == kScreenIndex) {
    texts = index_hint_texts(c);  // each entry draws its own line and mark
  } else if (screen == kScreenPuzzle) {
    texts = puzzle_texts(c);
  }
  for (const ScreenText& t : texts) canvas.text(*t.font, t.x, t.y, t.text, t.scale, t.scale);
}

// --- quit -----------------------------------------------------------------------------

void quit::on_create() {
  sprite = &world().sprite("quit");
  // The frame is chosen by hand in on_draw, so the sprite must not animate by itself.
  image_speed = 0;
  mStartY = y;
}

// Only the index scrolls. The button is moved by the view's top plus its first y, so from 16 it
// goes to 816 when the view is at 800 and seems to stand still.
void quit::follow_view() {
  if (world().screen() == kScreenIndex) y = world().view_y + mStartY;
}

void quit::on_step() { follow_view(); }

void quit::on_draw(rt::Canvas& canvas) {
  follow_view();
  const controller& c = hub(world());
  const int scheme = c.g().mController;
  image_index = world().screen() == kScreenIntro || scheme == 5 ? 0 : 1;
  rt::Instance::on_draw(canvas);
  if (scheme >= 0 && scheme <= 4) {
    static const char* const kBack[] = {"+", "3", "b", "A", "R"};
    canvas.text(c.game.font_buttons, x - 16, y + 4, kBack[scheme]);
  }
}

// --- version --------------------------------------------------------------------------

void version::on_timer(int n) {
  // The timer is set once, on creation, so the text removes itself and returns only when the intro
  // starts again and creates another.
  if (n == 0) world().remove(*this);
}

void version::on_draw(rt::Canvas& canvas) {
  const controller& c = hub(world());
  canvas.text(c.game.font16, 0, 392, c.mVersion, 0.5, 0.5);
}

}  // namespace tv
