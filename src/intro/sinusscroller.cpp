/*
 * Feeds the intro's text in one letter at a time: timer 0 fires, emit_letter() puts the glyph
 * number in Globals and creates a letter, and the timer is armed again. mIndex walks mText from 1,
 * and the end of the text either switches to the second text or removes the scroller.
 */
#include "intro/sinusscroller.h"

#include <numbers>

#include "intro/letter.h"
#include "intro/scroller_text.h"
#include "state/controller_state.h"

namespace tv {

void sinusscroller::on_create() {
  Globals& g = ctl(world()).g();
  mText = get_scrollertext(g);
  mIndex = 1;
  mAlarm = kLetterFrames;
  mInterval = kInterval;
  timer[0] = mAlarm;
  g.mY = 0;
}

void sinusscroller::on_step() {
  Globals& g = ctl(world()).g();
  if (g.mSinusX <= kCreditsStop) g.mSinusX += 2;
}

void sinusscroller::on_timer(int n) {
  if (n != 0) return;
  emit_letter();
  // emit_letter() may have removed this scroller, and then the timer must stay unarmed.
  if (alive()) timer[0] = mAlarm;
}

void sinusscroller::emit_letter() {
  ControllerState& c = ctl(world());
  Globals& g = c.g();
  const char ch = mText[static_cast<std::size_t>(mIndex - 1)];
  g.mLetterIndex = scroller_glyph(ch);
  world().create<letter>(kLetterX, kLetterY);
  g.mY += mInterval;
  // At 9 degrees a letter the phase wraps after 40 letters.
  if (g.mY >= 2 * std::numbers::pi) g.mY -= 2 * std::numbers::pi;
  ++mIndex;
  if (mIndex <= static_cast<int>(mText.size())) return;
  mIndex = 1;
  if (g.g_scrollertext == 1 && g.c_demomode == 1) {
    g.g_scrollertext = 2;
    // get_scrollertext() chooses by g_scrollertext, so that is set first.
    mText = get_scrollertext(g);
    if (c.requests.demo_object) c.requests.demo_object(c);
  } else {
    g.g_scrollertext = 1;
    world().remove(*this);
  }
}

void sinusscroller::dump_fields(nlohmann::json& f) const {
  f["mText"] = mText;
  f["mIndex"] = mIndex;
  f["mAlarm"] = mAlarm;
  f["mInterval"] = mInterval;
}

void start_scroller(rt::World& world) {
  for (sinusscroller* s : world.each<sinusscroller>()) world.remove(*s);
  world.create<sinusscroller>(0, 0);
}

void remove_scroller(rt::World& world) {
  for (sinusscroller* s : world.each<sinusscroller>()) world.remove(*s);
  for (letter* l : world.each<letter>()) world.remove(*l);
}

}  // namespace tv
