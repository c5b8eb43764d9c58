/*
 * Runs the hint overlay of the first puzzle. Play code reports steps, pushes and commands through
 * the has_ functions, which only write counts and flags on the overlay. Each step then weighs
 * these against the current hint, moves on when it is done, and places the arrows, box markers and
 * pointer afresh from the board. Drawing writes the hint's two lines beside a question mark whose
 * size timer 0 swings. While a solved object exists, the hints stand still and nothing of the
 * overlay is shown.
 */
#include "tutorial/tutorial.h"

#include <algorithm>
#include <string>

#include "input/touch_buttons.h"
#include "play/moves.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "state/controller_state.h"
#include "tutorial/hints.h"

namespace tv {
namespace {

// Markers are parked here instead of being removed, so the five made in on_create serve for every
// hint.
constexpr double kHidden = -48;
constexpr double kGlyph = 16;
constexpr double kTextY = 320;
constexpr double kViewWidth = 640;
// The pointer lies over everything, the hub's texts and button glyphs included, so its
// tip stays visible.
constexpr int kTextDepth = -100;
constexpr int kPointerDepth = -10001;
constexpr double kPointerSpeed = 0.04;
constexpr double kDotSpeed = 0.05;

// Both ways rewind to frame 0: the dots start pulsing in step with each other, and when stopped
// they rest on their first image.
void animate_dots(rt::World& w, bool on) {
  for (dot* d : w.each<dot>()) {
    d->image_index = 0;
    d->image_speed = on ? kDotSpeed : 0;
  }
}

}  // namespace

// --- tutcursor, cursor_help -----------------------------------------------------------

void tutcursor::on_create() {
  sprite = &world().sprite("tutcursor");
  depth = kMarkerDepth;
  image_index = 0;
  image_speed = kMarkerSpeed;
}

void tutcursor::show(const char* image_name, double at_x, double at_y) {
  sprite = &world().sprite(image_name);
  x = at_x;
  y = at_y;
}

void tutcursor::hide() { x = y = kHidden; }

void cursor_help::on_create() {
  sprite = &world().sprite("cursor_help");
  depth = kPointerDepth;
  image_index = 0;
  image_speed = kPointerSpeed;
}

void cursor_help::hide() { x = y = kHidden; }

// --- tutorial -------------------------------------------------------------------------

void tutorial::on_create() {
  depth = kTextDepth;
  mHint = 1;
  init_tutorial_Fx_vars(*this);
  mAlarm = 5;
  mZoom = 1;
  mAddZoom = 0.1;
  mZoomDelta = 0.2;
  // The helpers start out of sight; the first step decides which of them the opening hint needs.
  rt::World& w = world();
  mID1 = &w.create<tutcursor>(kHidden, kHidden);
  mID2 = &w.create<tutcursor>(kHidden, kHidden);
  mID3 = &w.create<tutcursor>(kHidden, kHidden);
  mID4 = &w.create<tutcursor>(kHidden, kHidden);
  mID5 = &w.create<cursor_help>(kHidden, kHidden);
  // Starts the pulse; on_timer sets the timer again each time, so without this first setting the
  // question mark would keep its size.
  timer[0] = mAlarm;
}

void tutorial::on_step() {
  if (world().exists<solved>()) {
    go_quiet();
    return;
  }
  const ControllerState& c = ctl(world());
  // The hint moves on before anything is placed, so the markers and the pointer already belong to
  // the new hint in the same frame.
  advance(c);
  place_markers();
  place_pointer(c);
}

// Takes at most one hint per step, because the counts are cleared with each change.
void tutorial::advance(const ControllerState& c) {
  HintProgress p;
  p.moves = mHasPlayerMoved;
  p.pushed = mHasMovedBox == 1;
  p.f1 = mF1Pressed == 1;
  p.f2 = mF2Pressed == 1;
  p.f4 = mF4Pressed == 1;
  p.f5 = mF5Pressed == 1;
  p.f6 = mF6Pressed == 1;
  if (!hint_done(mHint, p)) return;
  const int was = mHint;
  mHint = next_hint(mHint, c.g().mController, world().exists<redcross>());
  // What was done under the old hint must not count for the next one: without this, a step made
  // during hint 1 would still be in the count when hint 2 is judged.
  init_tutorial_Fx_vars(*this);
  // The goal hint shows the targets pulsing; afterwards they stand still again.
  if (was == 3) animate_dots(world(), true);
  if (was == 4) animate_dots(world(), false);
}

// Hides all four markers first and shows again those that apply now, so none stays behind on a
// cell the figure has left or after a hint that used it. Without a figure they all stay hidden.
void tutorial::place_markers() {
  rt::World& w = world();
  tutcursor* const arrows[4] = {mID1, mID2, mID3, mID4};
  for (tutcursor* m : arrows) m->hide();
  const player* p = w.first<player>();
  if (p == nullptr) return;
  if (mHint == 1 || mHint == 2) {
    struct Side {
      double dx, dy;
      int angle;
      const char* image;
    };
    // The order matches arrows: mID1 right, mID2 up, mID3 left, mID4 down. Up is a negative dy, as
    // y grows downwards.
    static constexpr Side kSides[4] = {{kCell, 0, kRight, "tutcursorR"},
                                       {0, -kCell, kUp, "tutcursorU"},
                                       {-kCell, 0, kLeft, "tutcursorL"},
                                       {0, kCell, kDown, "tutcursorD"}};
    for (int i = 0; i < 4; ++i) {
      const Side& s = kSides[i];
      const double cx = p->x + s.dx, cy = p->y + s.dy;
      // Hint 1 puts arrows on the free cells around the figure, hint 2 on the neighbouring cells
      // whose box can be pushed in that direction.
      const bool shown = mHint == 1 ? is_place_free(w, cx, cy, 1) == 1
                                    : get_ID_movable_box(w, cx, cy, s.angle) != nullptr;
      if (shown) arrows[i]->show(s.image, cx, cy);
    }
  } else if (mHint == 4) {
    // With more than two boxes, just the first two in the world's order get a marker.
    const std::vector<box*> boxes = w.each<box>();
    if (boxes.size() >= 1) mID1->show("tutcursor", boxes[0]->x, boxes[0]->y);
    if (boxes.size() >= 2) mID2->show("tutcursor", boxes[1]->x, boxes[1]->y);
  }
}

void tutorial::place_pointer(const ControllerState& c) {
  const int scheme = c.g().mController;
  std::optional<Point> cross;
  if (const redcross* r = world().first<redcross>()) cross = Point{r->x, r->y};
  const std::optional<Point> at = help_point(mHint, scheme, cross);
  if (!at) {
    mID5->hide();
    return;
  }
  mID5->x = at->x;
  mID5->y = at->y;
}

// Runs on every step while the puzzle is solved. It leaves mHint and the counts as they are, and
// stops the dots too, since the puzzle may be solved in the middle of the pulsing hint.
void tutorial::go_quiet() {
  for (tutcursor* m : {mID1, mID2, mID3, mID4}) m->hide();
  mID5->hide();
  animate_dots(world(), false);
}

// Swings mZoom between 0.8 and 1.2 in steps of 0.1. Setting it to the limit before turning round
// keeps rounding errors from carrying it past the range.
void tutorial::on_timer(int n) {
  if (n != 0) return;
  mZoom += mAddZoom;
  if (mZoom > 1 + mZoomDelta) {
    mZoom = 1 + mZoomDelta;
    mAddZoom = -mAddZoom;
  } else if (mZoom < 1 - mZoomDelta) {
    mZoom = 1 - mZoomDelta;
    mAddZoom = -mAddZoom;
  }
  timer[0] = mAlarm;
}

void tutorial::on_draw(rt::Canvas& canvas) {
  if (world().exists<solved>()) return;
  const ControllerState& c = ctl(world());
  const HintText t = hint_text(mHint, c.g().mController);
  // The longer line sets the left edge, so both lines start in one column. With 20 characters tx
  // is 640 - 16 * 23 = 272, the text starts at 304 and ends at 624, one glyph short of the view's
  // edge.
  const double n = static_cast<double>(std::max(t.line1.size(), t.line2.size()));
  const double tx = kViewWidth - kGlyph * (3 + n);
  // Half the growth is taken off x and y, so the question mark swells around its centre: at zoom
  // 1.2 it is 19.2 wide and moves 1.6 up and left.
  const double grow = (kGlyph * mZoom - kGlyph) / 2;
  const rt::Font& font = c.game.font16;
  canvas.text(font, tx - grow, kTextY - grow, "?", mZoom, mZoom);
  if (!t.line1.empty()) canvas.text(font, tx + 2 * kGlyph, kTextY, t.line1);
  if (!t.line2.empty()) canvas.text(font, tx + 2 * kGlyph, kTextY + kGlyph, t.line2);
}

void tutorial::dump_fields(nlohmann::json& f) const {
  f["mHint"] = mHint;
  f["mHasPlayerMoved"] = mHasPlayerMoved;
  f["mHasMovedBox"] = mHasMovedBox;
  f["mF1Pressed"] = mF1Pressed;
  f["mF2Pressed"] = mF2Pressed;
  f["mF4Pressed"] = mF4Pressed;
  f["mF5Pressed"] = mF5Pressed;
  f["mF6Pressed"] = mF6Pressed;
  f["mAlarm"] = mAlarm;
  f["mZoom"] = mZoom;
  f["mAddZoom"] = mAddZoom;
  f["mZoomDelta"] = mZoomDelta;
}

// --- the operations -------------------------------------------------------------------

void check_tutorial(ControllerState& c) {
  // A record of exactly 10 moves ends the teaching; one of 11 still brings the overlay up.
  if (c.mCurrentPuzzle != 1 || c.mSave_Moves <= kTutorialMoves) return;
  if (c.world().exists<tutorial>()) return;
  c.world().create<tutorial>(0, 0);
}

void has_player_moved(rt::World& world) {
  // Without an overlay the report is dropped, so callers need not ask whether one is running. The
  // same holds for the push and the commands.
  if (tutorial* t = world.first<tutorial>()) {
    t->mHasPlayerMoved = std::min(t->mHasPlayerMoved + 1, kMaxCountedSteps);
  }
}

void has_moved_box(rt::World& world) {
  if (tutorial* t = world.first<tutorial>()) t->mHasMovedBox = 1;
}

void has_pressed_Fx(rt::World& world, int command) {
  tutorial* t = world.first<tutorial>();
  if (t == nullptr) return;
  switch (command) {
    case 1: t->mF1Pressed = 1; break;
    case 2: t->mF2Pressed = 1; break;
    case 4: t->mF4Pressed = 1; break;
    case 5: t->mF5Pressed = 1; break;
    case 6: t->mF6Pressed = 1; break;
    // Commands without a flag, such as 3, pass without effect.
    default: break;
  }
}

void init_tutorial_Fx_vars(tutorial& t) {
  t.mHasPlayerMoved = 0;
  t.mHasMovedBox = 0;
  t.mF1Pressed = t.mF2Pressed = t.mF4Pressed = t.mF5Pressed = t.mF6Pressed = 0;
}

}  // namespace tv
