/*
 * Moves one letter along a sine wave, taking frame and starting phase from the globals at
 * creation, so those must be set before each letter is created.
 */
#include "intro/letter.h"

#include <cmath>
#include <numbers>

#include "runtime/canvas.h"
#include "state/controller_state.h"
#include "vector/object.h"

namespace tv {

void letter::on_create() {
  const Globals& g = ctl(world()).g();
  sprite = &world().sprite("letter");
  image_index = g.mLetterIndex - 1;
  image_speed = 0;
  hspeed = -2;
  mBaseY = y;
  mA = g.mY;
}

void letter::on_step() {
  if (x < kLeftEdge) {
    world().remove(*this);
    return;
  }
  // From base 264, a phase of a quarter turn gives y 334. The phase runs on while the letter lies
  // flat, so the wave resumes in step.
  y = vector_object_exists(world()) ? kFlatY : mBaseY + kWaveHeight * std::sin(mA);
  mA += kPhaseStep;
  if (mA > 2 * std::numbers::pi) mA -= 2 * std::numbers::pi;
}

void letter::on_draw(rt::Canvas& canvas) {
  if (!sprite) return;
  const int glyph = static_cast<int>(image_index);
  // Level and untilted under the vector object, so the line reads as a caption.
  const double tilt = vector_object_exists(world()) ? 0 : kMaxTilt * std::cos(mA);
  canvas.image(*sprite, glyph, x, y, 1, 1, tilt);
}

void letter::dump_fields(nlohmann::json& f) const {
  f["mBaseY"] = mBaseY;
  f["mA"] = mA;
}

}  // namespace tv
