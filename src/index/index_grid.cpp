/*
 * Lays the index entries out in two columns over several pages, draws them and works out where a
 * direction leads. fill_indexXY has to come first: create_index and set_flatcursor take their
 * places from the tables it fills, and the highlight is turned back into a number by looking it up
 * there. The stepping functions work on the number alone and return -1 where no step exists.
 */
#include "index/index_grid.h"

#include <cmath>

#include "index/entry_text.h"
#include "index/swiper.h"

namespace tv {
namespace {

constexpr double kLeftColumn = 16;
constexpr double kRightColumn = 336;
constexpr double kRowStep = 32;

bool in_puzzles(int n) { return n >= 1 && n <= kPuzzles; }

// Pages 2..9 hold twenty entries each, starting at 11.
bool left_column_of_pages_2_to_9(int n) { return n >= 11 && n <= kPuzzles && (n - 11) % 20 < 10; }
// Counted from 11, each page is ten left entries, then ten right: 21 gives 10 and is on the right,
// 31 gives 0 and starts the next page's left column.
bool right_column_of_pages_2_to_9(int n) { return n >= 11 && n <= kPuzzles && (n - 11) % 20 >= 10; }

}  // namespace

void cursor::on_create() {
  sprite = &world().sprite("cursor");
  inert = true;  // a pick target: 170 of them, and nothing to do but stand
}

// The text is rebuilt only when the number or the record differs from the last call; the reference
// returned is to the member, which the next rebuild overwrites.
const std::string& cursor::line(const std::string& record) {
  if (line_for_ != mID || record != line_record_) {
    line_ = index_entry_text(record, mID);
    line_record_ = record;
    line_for_ = mID;
  }
  return line_;
}

void cursor::on_draw(rt::Canvas& canvas) {
  const rt::World& w = world();
  // Skips an entry wholly outside the view before its record is looked at; one cut by an edge is
  // still drawn.
  if (y + kRowStep <= w.view_y || y >= w.view_y + rt::kViewHeight) return;
  ControllerState& c = ctl(world());
  if (in_puzzles(mID)) {
    const std::string& record = c.mPuzzleList[static_cast<std::size_t>(mID)];
    if (const int state = entry_state(record); state != 0) {
      canvas.image(w.sprite(state == 2 ? "done_optimal" : "done"), 0, x + 64, y);
    }
    canvas.text(c.game.font16, x, y, line(record));
  }
  rt::Instance::on_draw(canvas);
}

void flatcursor::on_create() {
  sprite = &world().sprite("flatcursor");
  depth = 10;  // under the entry texts
}

void fill_indexXY(ControllerState& c) {
  double y = 208;
  for (int r = 1; r <= 5; ++r) {
    c.mCursorX[r] = kLeftColumn;
    c.mCursorY[r] = y;
    c.mCursorX[r + 5] = kRightColumn;
    c.mCursorY[r + 5] = y;
    y += kRowStep;
  }
  // Ten rows of 32 and the gap of 80 put each page 400 below the last: entry 11 stands at 448,
  // entry 31 at 848.
  y = 448;
  for (int first = 11; first <= 151; first += 20) {
    for (int r = 1; r <= 10; ++r) {
      c.mCursorX[first + r - 1] = kLeftColumn;
      c.mCursorY[first + r - 1] = y;
      c.mCursorX[first + r + 9] = kRightColumn;
      c.mCursorY[first + r + 9] = y;
      y += kRowStep;
    }
    y += 80;  // to 48 below the next page's top
  }
}

void create_index(ControllerState& c) {
  rt::World& w = c.world();
  // The old entries go first, so a repeated call leaves no second set.
  for (cursor* old : w.each<cursor>()) w.remove(*old);
  for (int i = 1; i <= kPuzzles; ++i) {
    w.create<cursor>(c.mCursorX[i], c.mCursorY[i]).mID = i;
  }
}

void set_flatcursor(ControllerState& c, int bring_into_view) {
  rt::World& w = c.world();
  flatcursor* highlight = w.first<flatcursor>();
  // With no valid current puzzle there is no highlight, and the tables are not indexed.
  if (!in_puzzles(c.mCurrentPuzzle)) {
    if (highlight) w.remove(*highlight);
    return;
  }
  const double dx = c.mCursorX[c.mCurrentPuzzle];
  const double dy = c.mCursorY[c.mCurrentPuzzle];
  if (!highlight) {
    w.create<flatcursor>(dx, dy);
  } else {
    highlight->x = dx;
    highlight->y = dy;
  }
  if (bring_into_view == 1) {
    // The swiper moves only when the highlight lies outside its page, and then to the multiple of
    // kPageHeight at or just above dy.
    if (swiper* s = w.first<swiper>(); s && (dy < s->y || dy > s->y + kPageHeight)) {
      s->y = kPageHeight * std::floor(dy / kPageHeight);
    }
  }
}

int get_puzzle_number_from_flatcursor(ControllerState& c) {
  const flatcursor* highlight = c.world().first<flatcursor>();
  if (!highlight) return -1;
  for (int i = 1; i <= kPuzzles; ++i) {
    // Exact comparison of doubles works because set_flatcursor copies these same table values
    // unchanged.
    if (c.mCursorX[i] == highlight->x && c.mCursorY[i] == highlight->y) return i;
  }
  return -1;
}

int get_page(int n) {
  if (n >= 1 && n <= 10) return 1;
  // Integer division: 30 gives 2 + 19 / 20 = 2, 31 gives 3 and 170 gives 9.
  if (n >= 11 && n <= kPuzzles) return 2 + (n - 11) / 20;
  return -1;
}

int next_puzzle_nr(int n, int direction) {
  switch (direction) {
    case kDirRight:
      if (n >= 1 && n <= 5) return n + 5;
      if (left_column_of_pages_2_to_9(n)) return n + 10;
      return -1;
    case kDirLeft:
      if (n >= 6 && n <= 10) return n - 5;
      if (right_column_of_pages_2_to_9(n)) return n - 10;
      return -1;
    case kDirDown:
      if (n == 5) return 11;
      if (n == 10) return 21;
      // A column's foot leads to the top of the same column on the next page, 20 to 31 and 30 to
      // 41. This must be tested before the plain n + 1, which would land in another column; going
      // up mirrors it.
      if (n >= 20 && n <= 150 && n % 10 == 0) return n + 11;
      if (n == 160 || n == 170) return -1;
      if (n >= 1 && n < kPuzzles) return n + 1;
      return -1;
    case kDirUp:
      if (n == 11) return 5;
      if (n == 21) return 10;
      if (n >= 31 && n <= 161 && n % 10 == 1) return n - 11;
      if (n == 1 || n == 6) return -1;
      if (n > 1 && n <= kPuzzles) return n - 1;
      return -1;
    default:
      return -1;
  }
}

int next_puzzlepage_nr(int n, int direction) {
  if (direction == kDirUp) {
    // The first page has five rows, not ten, so the row is dropped and the column's top entry
    // taken: 15 goes to 1, 25 to 6.
    if (n >= 11 && n <= 20) return 1;
    if (n >= 21 && n <= 30) return 6;
    if (n >= 31 && n <= kPuzzles) return n - 20;
    return -1;
  }
  if (direction == kDirDown) {
    if (n >= 1 && n <= 5) return n + 10;
    if (n >= 6 && n <= 10) return n + 15;
    if (n >= 11 && n <= 150) return n + 20;
    return -1;
  }
  return -1;
}

}  // namespace tv
