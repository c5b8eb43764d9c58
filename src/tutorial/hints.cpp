/*
 * Answers what a hint says, where its pointer aims, when it is done and which one follows. The
 * functions keep no state: the caller holds the current hint number and passes it in with the
 * control scheme. The number picks the table row and the scheme the column.
 */
#include "tutorial/hints.h"

namespace tv {
namespace {

constexpr int kTouch = 5;
constexpr int kKeyboard = 0;

// Rows by hint (index 0 unused); columns touch, pads, keyboard.
const HintText kTexts[kHints + 1][3] = {
    {},
    {{"TOUCH SCREEN OR USE", "MOUSE TO MOVE PLAYER"},
     {"USE D-PAD TO", "MOVE PLAYER"},
     {"USE ARROW KEYS", "TO MOVE PLAYER"}},
    {{"TOUCH TO MOVE BLOCKS", "ONE AT A TIME"},
     {"YOU CAN PUSH ONE", "BLOCK AT A TIME"},
     {"YOU CAN PUSH ONE", "BLOCK AT A TIME"}},
    {{"TOUCH TO UNDO A MOVE", ""},
     {"USE BUTTON TO", "UNDO LAST MOVE"},
     {"USE F1 TO UNDO MOVE", ""}},
    {{"PUSH EACH BLOCK TO A", "DESIGNATED LOCATION"},
     {"PUSH EACH BLOCK TO A", "DESIGNATED LOCATION"},
     {"PUSH EACH BLOCK TO A", "DESIGNATED LOCATION"}},
    {{"TOUCH TO RETURN TO", "THE PUZZLE INDEX"},
     {"USE BUTTON TO RETURN", "TO THE PUZZLE INDEX"},
     {"USE BACKSPACE TO GO", "TO THE PUZZLE INDEX"}},
    {{"TOUCH TO RESTART", "THE CURRENT PUZZLE"},
     {"USE BUTTON TO RESTART", "THE CURRENT PUZZLE"},
     {"USE F2 TO RESTART", "THE CURRENT PUZZLE"}},
    // Only under mouse/touch.
    {{"TOUCH TO SWITCH TO THE", "ONSCREEN VIRTUAL GAMEPAD"}, {}, {}},
    {{"TOUCH TO SWITCH", "MUSIC ON OR OFF"},
     {"USE BUTTON TO SWITCH", "MUSIC ON OR OFF"},
     {"USE F6 TO SWITCH", "MUSIC ON OR OFF"}},
    {{"TOUCH TO CLEAR RECORD", "OF THE CURRENT PUZZLE"},
     {"USE BUTTON TO CLEAR", "RECORD OF CURRENT PUZZLE"},
     {"USE F5 TO CLEAR RECORD", "OF CURRENT PUZZLE"}},
};

// Any scheme other than 5 or 0 gets the pad column, so the index stays within the table.
int column(int scheme) {
  if (scheme == kTouch) return 0;
  if (scheme == kKeyboard) return 2;
  return 1;
}

}  // namespace

HintText hint_text(int hint, int scheme) {
  // A number outside 1 to 9 gives two empty lines instead of reading past the table.
  if (hint < 1 || hint > kHints) return {};
  return kTexts[hint][column(scheme)];
}

std::optional<Point> help_point(int hint, int scheme, std::optional<Point> redcross) {
  const bool touch = scheme == kTouch;
  switch (hint) {
    case 3: return touch ? Point{32, 368} : Point{32, 376};
    case 5: return touch ? Point{128, 368} : Point{608, 32};
    case 6: return touch ? Point{80, 368} : Point{176, 376};
    // Matches the empty texts of this hint in the other columns.
    case 7: if (touch) return Point{176, 368}; return std::nullopt;
    case 8: return Point{560, 32};
    case 9:
      if (!touch) return Point{528, 376};
      if (!redcross) return std::nullopt;
      // Aims 8 units inside the button: a corner at (100, 40) gives (108, 48).
      return Point{redcross->x + 8, redcross->y + 8};
    default: return std::nullopt;
  }
}

int next_hint(int hint, int scheme, bool has_redcross) {
  const bool touch = scheme == kTouch;
  switch (hint) {
    case 6: return touch ? 7 : 8;
    // Only touch without the button wraps to 1 here; the other schemes go on to 9 either way.
    case 8: return touch && !has_redcross ? 1 : 9;
    case 9: return 1;
    // Unknown numbers, such as 0 or 12, start again at 1.
    default: return hint >= 1 && hint < kHints ? hint + 1 : 1;
  }
}

// Every hint can be finished by moves alone, so a player who ignores the advice still sees the
// next one. The flags and pushes merely end some hints sooner.
bool hint_done(int hint, const HintProgress& p) {
  switch (hint) {
    case 1: return p.moves >= 3 || p.pushed;
    case 2: return p.moves >= 1;
    case 3: return p.f1 || p.moves >= 2 || p.pushed;
    case 4: return p.pushed || p.moves >= 3;
    case 5: return p.moves >= 2;
    case 6: return p.f2 || p.moves >= 1;
    case 7: return p.f4 || p.moves >= 1;
    case 8: return p.f6 || p.moves >= 1;
    case 9: return p.f5 || p.moves >= 1;
    default: return false;
  }
}

}  // namespace tv
