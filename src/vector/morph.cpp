/*
 * Moves the object from one shape slot to another by raising mTransform from 0 while the renderer
 * blends the two slots. start_morph arms timer 0, morph_timer advances the factor and re-arms it,
 * and completed_shape picks the slot to rest in. Transitions chain such morphs as timed moments,
 * with mTimelineRunning holding the menu shut throughout. Blending pairs vertices by index, so the
 * resting slot, or a swap through become, must give the next morph a matching numbering.
 */
#include "vector/morph.h"

#include "vector/object.h"

namespace tv {
namespace {

// Fifty steps of 0.02 land a hair above 1; that excess must not end the morph a frame early.
constexpr double kFactorSlack = 1e-9;

// Values index the object's shape table, and the menu's kCycle uses the same numbers.
enum Slot {
  kCube = 1, kCube24 = 2, kPiramid = 3, kPiramidPlane = 4, kPiramidCube = 5,
  kPiramid8 = 6, k12plane = 7, k12plane24 = 8, k24plane = 9, kOcta = 10, kPlane = 11,
  kRedCube = 12
};

void lock(object& o) { o.mTimelineRunning = 1; }
void unlock(object& o) { o.mTimelineRunning = 0; }
// Swaps the slot at once, without blending.
void become(object& o, int slot) { o.mShape = slot; }

}  // namespace

// Leaves mTransform alone, so a start during a running morph would carry on from its factor.
void start_morph(object& o, int target) {
  o.mShapeTransform = target;
  o.timer[0] = o.mAlarm0;
}

// The resting slot often differs from the target, ready for the next morph: a cube sent to
// kPiramidCube rests in kPiramid. For kCube the origin decides: only the red cube outside the demo
// rests in kCube, others in kCube24.
int completed_shape(int demo, int shape, int target) {
  switch (target) {
    case kCube:
      return demo == 0 && shape == kRedCube ? kCube : kCube24;
    case kCube24: return kCube;
    case kPiramidPlane: return kPiramid8;
    case kPiramidCube: return kPiramid;
    case kPiramid8: return kPiramidCube;
    case k12plane24: return k12plane;
    default: return target;
  }
}

void morph_timer(object& o) {
  o.mTransform += o.mAlarm0_step;
  // With steps of 0.02 the 50th lands on about 1 and still re-arms, so the full target gets drawn;
  // the 51st, 1.02, completes.
  if (o.mTransform > 1 + kFactorSlack) {
    // Must come before the target is cleared on the next line, since it reads both slots.
    o.mShape = completed_shape(o.mDemo, o.mShape, o.mShapeTransform);
    o.mShapeTransform = -1;
    o.mTransform = 0;
  } else {
    o.timer[0] = o.mAlarm0;
  }
}

// A single morph runs on timer 0 alone; steps that need several morphs or a later swap run as a
// sequence. Slots outside the menu's cycle do nothing.
void morph_forward(object& o) {
  o.mTransform = 0;
  switch (o.mShape) {
    case kCube: start_morph(o, kPiramidCube); break;
    case kPiramid: become(o, kPiramidPlane); start_morph(o, kPlane); break;
    case kPlane: o.start_sequence(plane_to_octa(o)); break;
    case kOcta: o.start_sequence(octa_to_12p(o)); break;
    case k12plane: become(o, k12plane24); start_morph(o, k24plane); break;
    case k24plane: o.start_sequence(p24_to_redcube(o)); break;
    case kRedCube: start_morph(o, kCube); break;
    default: break;
  }
}

void morph_backward(object& o) {
  o.mTransform = 0;
  switch (o.mShape) {
    case kCube: start_morph(o, kRedCube); break;
    case kRedCube: o.start_sequence(redcube_to_24p(o)); break;
    case k24plane: start_morph(o, k12plane24); break;
    case k12plane: o.start_sequence(p12_to_octa(o)); break;
    case kOcta: o.start_sequence(octa_to_plane(o)); break;
    case kPlane: o.start_sequence(plane_to_piramid(o)); break;
    case kPiramid: o.start_sequence(piramid_to_cube(o)); break;
    default: break;
  }
}

// Each transition locks the menu on its first frame, before the menu is read again, and
// leaves a morph's full 51 frames (and a short rest) before the next moment.
namespace {
constexpr int S = kTransitionStep;
}

// The moments keep a reference to o, here and in the sequences below, so they must not outlive it.
// The first morph rests in kPiramid8, from which kOcta follows; the menu opens at frame 110.
std::vector<rt::Moment> plane_to_octa(object& o) {
  return {{0, [&o] { lock(o); start_morph(o, kPiramidPlane); }},
          {S, [&o] { start_morph(o, kOcta); }},
          {2 * S, [&o] { unlock(o); }}};
}

// Passes through kPiramidCube and kCube24 as resting slots before ending in k12plane.
std::vector<rt::Moment> octa_to_12p(object& o) {
  return {{0, [&o] { lock(o); start_morph(o, kPiramid8); }},
          {S, [&o] { start_morph(o, kCube); }},
          {2 * S, [&o] { start_morph(o, k12plane24); }},
          {3 * S, [&o] { unlock(o); }}};
}

std::vector<rt::Moment> p24_to_redcube(object& o) {
  return {{0, [&o] { lock(o); start_morph(o, kCube24); }},
          {S, [&o] { start_morph(o, kRedCube); }},
          {2 * S, [&o] { unlock(o); }}};
}

// Coming from the red cube, the first morph rests in kCube, so the second moment swaps to kCube24
// before heading for k24plane.
std::vector<rt::Moment> redcube_to_24p(object& o) {
  return {{0, [&o] { lock(o); start_morph(o, kCube); }},
          {S, [&o] { become(o, kCube24); start_morph(o, k24plane); }},
          {2 * S, [&o] { unlock(o); }}};
}

// The longest chain, four morphs: it goes by way of k24plane, kCube and kPiramid, and unlocks at
// frame 220.
std::vector<rt::Moment> p12_to_octa(object& o) {
  return {{0, [&o] { lock(o); become(o, k12plane24); start_morph(o, k24plane); }},
          {S, [&o] { start_morph(o, kCube24); }},
          {2 * S, [&o] { start_morph(o, kPiramidCube); }},
          {3 * S, [&o] { become(o, kPiramid8); start_morph(o, kOcta); }},
          {4 * S, [&o] { unlock(o); }}};
}

std::vector<rt::Moment> octa_to_plane(object& o) {
  return {{0, [&o] { lock(o); start_morph(o, kPiramid8); }},
          {S, [&o] { become(o, kPiramidPlane); start_morph(o, kPlane); }},
          {2 * S, [&o] { unlock(o); }}};
}

// The morph rests in kPiramid8, which is not in the menu's cycle; the swap to kPiramid before
// unlocking lets the Shape and Transform rows work again.
std::vector<rt::Moment> plane_to_piramid(object& o) {
  return {{0, [&o] { lock(o); start_morph(o, kPiramidPlane); }},
          {S, [&o] { become(o, kPiramid); unlock(o); }}};
}

// Likewise, the morph rests in kCube24 and is swapped for kCube.
std::vector<rt::Moment> piramid_to_cube(object& o) {
  return {{0, [&o] { lock(o); become(o, kPiramidCube); start_morph(o, kCube); }},
          {S, [&o] { become(o, kCube); unlock(o); }}};
}

// No locking is needed, since menu_step returns early in the demo. Morph starts lie at least 150
// frames apart, well beyond the 51 a morph takes.
std::vector<rt::Moment> demo_sequence(object& o) {
  const auto& f = DemoTimeline::kFrame;
  constexpr rt::Rgb kRed = 0xFF0000;
  // The shrink starts at 2520 and takes about 80 frames from zoom 80. end_demo then sets removal
  // 60 frames later, so the last moment at 2630 still finds the object alive.
  return {
      {f[0], [&o] {
         o.flash();
         o.mAngle_X_step = 0.8;
         o.mAngle_Y_step = 0.75;
         o.mAngle_Z_step = 0.75;
         o.timer[2] = 1;  // grow to 18
       }},
      {f[1], [&o] { start_morph(o, kPiramidCube); }},
      {f[2], [&o] { o.flash(); o.mType = 1; }},
      {f[3], [&o] { o.flash(); become(o, kPiramidPlane); o.mType = 2; }},
      {f[4], [&o] { start_morph(o, kPlane); }},
      {f[5], [&o] { start_morph(o, kPiramidPlane); }},
      {f[6], [&o] { start_morph(o, kOcta); }},
      {f[7], [&o] { start_morph(o, kPiramid8); }},
      {f[8], [&o] { start_morph(o, kCube); }},
      {f[9], [&o] { start_morph(o, k24plane); }},
      {f[10], [&o] { start_morph(o, k12plane24); }},
      {f[11], [&o] { become(o, k12plane24); start_morph(o, k24plane); }},
      {f[12], [&o] { start_morph(o, kCube24); }},
      {f[13], [&o] { start_morph(o, kRedCube); }},
      {f[14], [&o] { o.mFlashcolor = kRed; o.timer[3] = 1; }},  // grow to 80
      {f[15], [&o] { o.mFlashcolor = kRed; o.flash(); o.mInvert = 1; }},
      {f[16], [&o] { o.timer[4] = 1; }},  // shrink; at zoom 0 the demo ends
      {f[17], [&o] { o.flash(); o.mInvert = 0; }},
  };
}

}  // namespace tv
