/*
 * Runs the keypad panel on which a puzzle code is typed or pasted. Keyboard, pad and pointer input
 * ends in the same few actions, which change typed_ and message_, and maker::read_code() alone
 * decides whether the symbols make a code. The index's swiper is set aside while the panel is open
 * and comes back in close(), so each way out has to go through there. A code that reads closes the
 * panel first and then starts its puzzle.
 */
#include "made/code_entry.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "index/swiper.h"
#include "input/input_mapping.h"
#include "made/made_start.h"
#include "maker/code.h"

namespace tv {
namespace {

// The panel and its keypad, in view pixels.
constexpr double kPanelX = 96, kPanelY = 24, kPanelW = 448, kPanelH = 336;
constexpr double kTitleY = 40;
constexpr double kTypedY = 64;
constexpr double kMessageY = 104;
constexpr double kCellW = 48, kCellH = 40, kPitchX = 52, kPitchY = 44;
// The last column has no gap after it, so the keypad is 8 * 52 - 4 = 412 wide and starts at 320 -
// 206 = 114, which leaves 18 pixels to the panel's edge on both sides.
constexpr double kKeypadX = 320 - (kKeypadColumns * kPitchX - (kPitchX - kCellW)) / 2;
constexpr double kKeypadY = 128;
constexpr double kGlyph = 16;
constexpr int kCodeLength = 8;  // symbols of a code of this build's version

// The last row is one symbol short on purpose: cell() turns the column past its end into DEL.
constexpr const char* kSymbolRows[kKeypadSymbolRows] = {"23456789", "ABCDEFGH", "JKMNPQRS", "TUVWXYZ"};

constexpr rt::Rgb kPanel = 0x101830;
constexpr rt::Rgb kEdge = 0x6080C0;
constexpr rt::Rgb kKey = 0x283868;
constexpr rt::Rgb kHighlight = 0x40C0E0;

std::string upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// "A4CR8JTB" as codes are printed, "A4CR-8JTB"; what is shorter with the dash once past four.
std::string shown(const std::string& typed) {
  return typed.size() > 4 ? typed.substr(0, 4) + "-" + typed.substr(4) : typed;
}

// The x that centres a text on 320: "PUZZLE CODE" has 11 glyphs, 176 pixels, and starts at 232.
double centred(const std::string& text, double scale = 1) {
  return 320 - kGlyph * scale * static_cast<double>(text.size()) / 2;
}

// The bottom row's buttons span columns: PASTE 0-2, BACK 3-5, OK 6-7.
int bottom_first_column(int column) { return column <= 2 ? 0 : column <= 5 ? 3 : 6; }
int bottom_span(int first) { return first == 6 ? 2 : 3; }

std::string reads_as(const maker::PuzzleCode& code) {
  return upper(maker::difficulty_name(code.difficulty)) + " PUZZLE: OK TO PLAY";
}

}  // namespace

std::string code_problem(const std::string& text) {
  switch (maker::read_code(text).error) {
    case maker::CodeError::None: return "";
    case maker::CodeError::Length: return "CODES HAVE 8 SYMBOLS";
    case maker::CodeError::Character: return "NO 0, 1, I, L, O IN CODES";
    case maker::CodeError::Version: return "CODE OF A NEWER GAME";
    case maker::CodeError::Check: return "CODE DOES NOT CHECK OUT";
  }
  return "";
}

// Drawing, pointer and pad all ask here what a key is, so they cannot disagree. A place off the
// grid gives Key::None, which press() ignores.
code_entry::Cell code_entry::cell(int row, int column) {
  if (row < 0 || row >= kKeypadRows || column < 0 || column >= kKeypadColumns) return {};
  if (row < kKeypadSymbolRows) {
    const std::string_view symbols = kSymbolRows[row];
    if (static_cast<std::size_t>(column) < symbols.size()) return {Key::Symbol, symbols[static_cast<std::size_t>(column)]};
    return {Key::Delete, 0};
  }
  const int first = bottom_first_column(column);
  return {first == 0 ? Key::Paste : first == 3 ? Key::Back : Key::Ok, 0};
}

void code_entry::on_create() {
  depth = -15000;  // over the index's texts and entries
  opened_ = world().frame();
  message_ = "TYPE OR PASTE A CODE";
}

// Takes one symbol from the keyboard or the keypad. A character outside the code alphabet, or one
// past kLongestTyped, changes only the message and leaves typed_ as it was.
void code_entry::type(char symbol) {
  // toupper() is undefined for negative values, hence the step through unsigned char.
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol)));
  if (maker::kCodeSymbols.find(up) == std::string_view::npos) {
    message_ = code_problem(std::string(1, up));
    return;
  }
  if (typed_.size() >= kLongestTyped) {
    message_ = code_problem(typed_ + up);
    return;
  }
  typed_ += up;
  message_.clear();
  // Fewer than eight symbols are no mistake yet, so the code is judged from the eighth on; a ninth
  // and a tenth are kept and judged too.
  if (typed_.size() >= static_cast<std::size_t>(kCodeLength)) {
    const maker::CodeReading r = maker::read_code(typed_);
    message_ = r.error == maker::CodeError::None ? reads_as(r.code) : code_problem(typed_);
  }
}

// A paste replaces what was typed only if the whole text reads as a code; otherwise typed_ stays
// and the message tells why.
void code_entry::take_paste(const std::string& text) {
  const maker::CodeReading r = maker::read_code(text);
  if (r.error != maker::CodeError::None) {
    message_ = code_problem(text);
    return;
  }
  typed_.clear();
  // The symbols come from the code that was read, not from the pasted text, and lose the dash
  // because shown() puts it back.
  for (char ch : maker::code_text(r.code)) {
    if (ch != '-') typed_ += ch;
  }
  message_ = reads_as(r.code);
}

void code_entry::confirm() {
  const maker::CodeReading r = maker::read_code(typed_);
  if (r.error != maker::CodeError::None) {
    message_ = typed_.empty() ? "TYPE OR PASTE A CODE" : code_problem(typed_);
    return;
  }
  // Nothing after close() uses a member, since close() may have removed this object.
  ControllerState& c = ctl(world());
  close();
  play_made_puzzle(c, r.code);
}

// May run twice for one closing: with the pointer held it only hides the panel, and on_step()
// calls it again after the release to bring the swiper back and remove the panel.
void code_entry::close() {
  rt::World& w = world();
  // Closed by a press, it stays (unseen, taking nothing) until the release, or the release
  // would pick the index entry beneath.
  if (w.input().pointer_held) {
    closing_ = true;
    visible = false;
    return;
  }
  w.restore<swiper>();
  // The swiper slept through the presses here: none of them is the start of a drag.
  if (swiper* s = w.first<swiper>()) {
    s->mClicked = 0;
    s->mMouseX = w.input().pointer_x;
    s->mMouseY = w.input().pointer_y;
  }
  w.remove(*this);
}

void code_entry::press(const Cell& c) {
  switch (c.key) {
    case Key::Symbol: type(c.symbol); break;
    case Key::Delete:
      if (!typed_.empty()) typed_.pop_back();
      message_.clear();
      break;
    // This only asks; the text arrives in the input's pasted field, which on_step() looks at.
    case Key::Paste: world().platform().ask_paste(); break;
    case Key::Back: close(); break;
    case Key::Ok: confirm(); break;
    case Key::None: break;
  }
}

// Does at most one thing a step, in a fixed order: a pending close, a paste, the keyboard, then
// the pad.
void code_entry::on_step() {
  if (closing_) {
    if (!world().input().pointer_held) close();
    return;
  }
  if (world().frame() == opened_) return;
  rt::World& w = world();
  Globals& g = ctl(w).g();
  const rt::Input& in = w.input();
  if (!in.pasted.empty()) {
    take_paste(in.pasted);
    return;
  }
  if (keys_answer(g)) {
    if (in.pressed(rt::Key::Escape)) return close();
    if (in.pressed(rt::Key::Return)) return confirm();
    if (in.pressed(rt::Key::Backspace)) return press({Key::Delete, 0});
    // Relies on the key codes running from A to Z and on to Num0 to Num9 without a break. Of
    // several keys pressed in one frame only the first in that order is typed.
    for (int k = static_cast<int>(rt::Key::A); k <= static_cast<int>(rt::Key::Num9); ++k) {
      if (!in.key_pressed[static_cast<std::size_t>(k)]) continue;
      const int letter = k - static_cast<int>(rt::Key::A);
      type(k <= static_cast<int>(rt::Key::Z) ? static_cast<char>('A' + letter)
                                             : static_cast<char>('0' + (k - static_cast<int>(rt::Key::Num0))));
      return;
    }
  }
  // A pad walks the highlight; the bottom row's wide buttons are one step each.
  if (joystick_press(w, g, 3)) return close();
  if (joystick_press(w, g, 2)) return press(cell(row_, column_));
  // Moving up or down keeps column_, so going from DEL down to OK and up again returns to DEL.
  if (joystick_press(w, g, 12) && row_ > 0) --row_;
  else if (joystick_press(w, g, 14) && row_ < kKeypadRows - 1) ++row_;
  else if (joystick_press(w, g, 13)) {
    // One less than a wide key's first column is the last column of its neighbour: OK goes from 6
    // to 5, which is BACK, and BACK from 3 to 2, which is PASTE. column_ may therefore stand on
    // any column of a wide key.
    if (row_ == kKeypadRows - 1) column_ = bottom_first_column(column_) == 0 ? column_ : bottom_first_column(column_) - 1;
    else if (column_ > 0) --column_;
  } else if (joystick_press(w, g, 11)) {
    if (row_ == kKeypadRows - 1) {
      const int first = bottom_first_column(column_);
      // From PASTE this gives 0 + 3 = 3 and from BACK 3 + 3 = 6; from OK 6 + 2 = 8 is off the
      // grid, so the highlight stays.
      if (first + bottom_span(first) < kKeypadColumns) column_ = first + bottom_span(first);
    } else if (column_ < kKeypadColumns - 1) {
      ++column_;
    }
  }
}

void code_entry::on_pointer_pressed() {
  if (world().frame() == opened_ || closing_) return;
  const rt::Input& in = world().input();
  const double px = in.pointer_x - kKeypadX, py = in.pointer_y - kKeypadY;
  // Checked before the casts below, which cut towards zero and would turn a point just left of the
  // keypad into column 0.
  if (px < 0 || py < 0) return;
  const int column = static_cast<int>(px / kPitchX), row = static_cast<int>(py / kPitchY);
  if (row >= kKeypadRows || column >= kKeypadColumns) return;
  // The gaps between keys press nothing; the bottom row's wide keys span the gaps inside.
  const int first = row == kKeypadRows - 1 ? bottom_first_column(column) : column;
  const int span = row == kKeypadRows - 1 ? bottom_span(first) : 1;
  // A symbol key ends 48 pixels into its 52, so px = 50 in an upper row hits the gap. In the
  // bottom row the same point is inside PASTE, which is 3 * 52 - 4 = 152 wide.
  if (px - first * kPitchX >= span * kPitchX - (kPitchX - kCellW) || py - row * kPitchY >= kCellH) return;
  press(cell(row, column));
}

void code_entry::on_draw(rt::Canvas& canvas) {
  const ControllerState& c = ctl(world());
  const rt::Font& font = c.game.font16;
  // Only drawing adds the view's offset; on_pointer_pressed() compares the pointer with the
  // keypad's place in the view directly.
  const double top = world().view_y;  // drawn over the page in view
  const int scheme = c.g().mController;
  canvas.fill_rect(kPanelX - 2, top + kPanelY - 2, kPanelW + 4, kPanelH + 4, kEdge);
  canvas.fill_rect(kPanelX, top + kPanelY, kPanelW, kPanelH, kPanel);
  canvas.text(font, centred("PUZZLE CODE"), top + kTitleY, "PUZZLE CODE");
  std::string line = shown(typed_);
  if (typed_.size() < static_cast<std::size_t>(kCodeLength)) line += "_";
  canvas.text(font, centred(line, 1.5), top + kTypedY, line, 1.5, 1.5);
  canvas.text(font, centred(message_), top + kMessageY, message_);
  const bool highlight = scheme >= 1 && scheme <= 4;
  for (int row = 0; row < kKeypadRows; ++row) {
    for (int column = 0; column < kKeypadColumns; ++column) {
      const Cell k = cell(row, column);
      int span = 1;
      if (row == kKeypadRows - 1) {
        // A wide key is drawn once, from its first column; the other columns it spans are passed
        // over.
        if (bottom_first_column(column) != column) continue;
        span = bottom_span(column);
      }
      const double x = kKeypadX + column * kPitchX, y = top + kKeypadY + row * kPitchY;
      const double w = span * kPitchX - (kPitchX - kCellW);
      const bool lit = highlight && row == row_ &&
                       (row == kKeypadRows - 1 ? bottom_first_column(column_) == column : column == column_);
      canvas.fill_rect(x, y, w, kCellH, lit ? kHighlight : kKey);
      std::string label;
      switch (k.key) {
        case Key::Symbol: label = std::string(1, k.symbol); break;
        case Key::Delete: label = "DEL"; break;
        case Key::Paste: label = "PASTE"; break;
        case Key::Back: label = "BACK"; break;
        case Key::Ok: label = "OK"; break;
        case Key::None: break;
      }
      canvas.text(font, x + (w - kGlyph * static_cast<double>(label.size())) / 2, y + (kCellH - kGlyph) / 2, label);
    }
  }
}

void code_entry::dump_fields(nlohmann::json& f) const {
  f["typed"] = typed_;
  f["message"] = message_;
  f["row"] = row_;
  f["column"] = column_;
}

void open_code_entry(ControllerState& c) {
  rt::World& w = c.world();
  // Without a swiper there is nothing to set aside, and a second panel would stack on the first.
  if (code_entry_open(w) || !w.exists<swiper>()) return;
  w.set_aside<swiper>();
  w.create<code_entry>(0, 0);
}

bool code_entry_open(const rt::World& world) { return world.exists<code_entry>(); }

}  // namespace tv
