#pragma once
// What each hint says, where its pointer aims and which hint comes after it, by control
// scheme. Pure: the overlay asks, the tests ask.
#include <optional>
#include <string>

namespace tv {

constexpr int kHints = 9;

struct HintText {
  std::string line1;
  std::string line2;
};

// The two lines of a hint under a scheme (either may be empty; schemes 1 to 4 share theirs).
HintText hint_text(int hint, int scheme);

// Where the help pointer aims on a hint; nullopt hides it. `redcross` is the clear-record
// button's corner under mouse/touch, when there is one.
struct Point {
  double x, y;
};
std::optional<Point> help_point(int hint, int scheme, std::optional<Point> redcross);

// The hint after `hint`: hint 7 only under mouse/touch, and there hint 9 only while a
// clear-record button stands.
int next_hint(int hint, int scheme, bool has_redcross);

// Whether a hint has done its work, from the counts and flags since it began.
struct HintProgress {
  int moves = 0;
  bool pushed = false;
  bool f1 = false, f2 = false, f4 = false, f5 = false, f6 = false;
};
bool hint_done(int hint, const HintProgress& p);

}  // namespace tv
