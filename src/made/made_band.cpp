/*
 * Draws the row of made puzzle entries on the index and turns a click or a pad press into a
 * choice. Pointer and pad both end in take_made_entry() with an entry from kPlaces, whose indexes
 * are also what focus_ and pressed_ hold. While the pad's highlight is on the band the swiper is
 * set aside, and unfocus() brings it back. Without a date DAILY is neither drawn nor offered, and
 * the entries start at index 1.
 */
#include "made/made_band.h"

#include <string>

#include <nlohmann/json.hpp>

#include "index/swiper.h"
#include "input/input_mapping.h"
#include "made/code_entry.h"
#include "made/made_file.h"
#include "made/made_start.h"

namespace tv {
namespace {

struct Place {
  MadeEntry entry;
  double x;   // of its text
  int chars;  // the width of its zone, in glyphs
  const char* text;
};
// DAILY leaves room for its mark and "NN DAYS".
constexpr Place kPlaces[kMadeEntries] = {
    {MadeEntry::Daily, 16, 14, "DAILY"},  {MadeEntry::Easy, 256, 4, "EASY"},
    {MadeEntry::Medium, 336, 6, "MEDIUM"}, {MadeEntry::Hard, 448, 4, "HARD"},
    {MadeEntry::Code, 544, 4, "CODE"},
};
constexpr double kGlyph = 16;
constexpr double kZoneMargin = 8;
constexpr double kMarkX = 112;
constexpr double kStreakX = 144;
constexpr rt::Rgb kHighlight = 0x40C0E0;
constexpr double kHighlightAlpha = 0.5;

// As the index takes a choice: the view at rest on its page, not on its way to another.
bool at_rest(const rt::World& w) {
  const swiper* s = w.first<swiper>();
  return s && s->mState == swiper::kAtRest && s->mDestY == -1;
}

bool daily_offered(const made_band& band) { return band.daily().dated; }

}  // namespace

int made_entry_at(const made_band& band, double x, double y) {
  if (y < kBandTop || y >= kBandBottom) return -1;
  for (int i = 0; i < kMadeEntries; ++i) {
    const Place& p = kPlaces[i];
    if (p.entry == MadeEntry::Daily && !daily_offered(band)) continue;
    // With the margins the zones meet without overlapping: DAILY covers 8 up to 248, EASY 248 up
    // to 328, MEDIUM 328 up to 440. The right end is exclusive, so a point on a border belongs to
    // one entry.
    if (x >= p.x - kZoneMargin && x < p.x + p.chars * kGlyph + kZoneMargin) return i;
  }
  return -1;
}

void take_made_entry(ControllerState& c, MadeEntry entry) {
  switch (entry) {
    case MadeEntry::Daily: play_daily_puzzle(c); break;
    case MadeEntry::Easy: play_new_puzzle(c, maker::Difficulty::Easy); break;
    case MadeEntry::Medium: play_new_puzzle(c, maker::Difficulty::Medium); break;
    case MadeEntry::Hard: play_new_puzzle(c, maker::Difficulty::Hard); break;
    case MadeEntry::Code: open_code_entry(c); break;
  }
}

void made_band::on_create() {
  depth = -10000;  // with the screen texts
  ControllerState& c = ctl(world());
  // The records must be loaded before daily_status() looks for the day's code in them. The result
  // is kept as it is for the life of the band.
  load_made_records(c);
  daily_ = daily_status(world(), c.game.made);
}

void made_band::focus() {
  rt::World& w = world();
  swiper* s = w.first<swiper>();
  if (!s || focused()) return;
  // The band is on the first page: the view jumps there, as the highlight's own jumps do.
  s->y = 0;
  w.view_y = 0;
  ctl(w).mViewY = 0;
  w.set_aside<swiper>();
  focus_ = daily_offered(*this) ? 0 : 1;
  focused_at_ = w.frame();
}

void made_band::unfocus() {
  focus_ = -1;
  world().restore<swiper>();
}

void made_band::on_step() {
  rt::World& w = world();
  if (!focused() || w.frame() == focused_at_) return;
  ControllerState& c = ctl(w);
  Globals& g = c.g();
  const int first = daily_offered(*this) ? 0 : 1;
  if (joystick_press(w, g, 13) && focus_ > first) {
    --focus_;
  } else if (joystick_press(w, g, 11) && focus_ < kMadeEntries - 1) {
    ++focus_;
  } else if (joystick_press(w, g, 2)) {
    // Read before unfocus() sets focus_ to -1, which is no index into kPlaces. The swiper has to
    // be back before the entry is taken, as open_code_entry() does nothing without one.
    const auto entry = kPlaces[focus_].entry;
    unfocus();
    take_made_entry(c, entry);
  } else if (joystick_press(w, g, 3) || joystick_press(w, g, 4)) {
    unfocus();
  }
}

void made_band::on_draw(rt::Canvas& canvas) {
  const ControllerState& c = ctl(world());
  const rt::Font& font = c.game.font16;
  if (focused()) {
    const Place& p = kPlaces[focus_];
    // DAILY is highlighted over its whole zone, 14 glyphs or 224 pixels, to take in the mark and
    // the streak; the others only over their word.
    const double width = (p.entry == MadeEntry::Daily ? p.chars : static_cast<int>(std::string(p.text).size())) * kGlyph;
    canvas.fill_rect(p.x - 4, kBandTextY - 4, width + 8, 24, kHighlight, kHighlightAlpha);
  }
  for (const Place& p : kPlaces) {
    if (p.entry == MadeEntry::Daily && !daily_offered(*this)) continue;
    canvas.text(font, p.x, kBandTextY, p.text);
  }
  if (!daily_offered(*this)) return;
  if (daily_.solved > 0) {
    canvas.image(world().sprite(daily_.solved == 2 ? "done_optimal" : "done"), 0, kMarkX, kBandTextY);
  }
  if (daily_.streak > 0) {
    canvas.text(font, kStreakX, kBandTextY, std::to_string(daily_.streak) + (daily_.streak == 1 ? " DAY" : " DAYS"));
  }
}

void made_band::on_pointer_pressed() {
  pressed_ = -1;
  if (focused() || !at_rest(world())) return;
  pressed_ = made_entry_at(*this, world().mouse_x(), world().mouse_y());
}

void made_band::on_pointer_released() {
  // Cleared before any return, so that one press can count for one release at most.
  const int pressed = pressed_;
  pressed_ = -1;
  if (pressed < 0 || focused() || !at_rest(world())) return;
  // A press that slid to another entry or off the band takes nothing.
  if (made_entry_at(*this, world().mouse_x(), world().mouse_y()) != pressed) return;
  take_made_entry(ctl(world()), kPlaces[pressed].entry);
}

void made_band::dump_fields(nlohmann::json& f) const {
  f["focus"] = focus_;
  f["daily"] = {{"dated", daily_.dated}, {"day", daily_.day}, {"code", daily_.code},
                {"solved", daily_.solved}, {"streak", daily_.streak}};
}

void start_made_index(ControllerState& c) {
  // If the address request is taken, no band is created.
  if (take_address_request(c)) return;
  c.world().create<made_band>(0, 0);
}

}  // namespace tv
