#pragma once
// Morphs between shapes of one vertex numbering, and the timed sequences that chain them:
// the eight transitions of the menu's Transform row and the whole demo.
#include <vector>

#include "runtime/instance.h"

namespace tv {

class object;

// Sequence frames of the demo's moments, counted from its start (the frame after the
// object's creation). docs/intro.md shows the same timeline with what is seen.
struct DemoTimeline {
  static constexpr int kMoments = 18;
  static constexpr int kFrame[kMoments] = {0,    180,  330,  480,  600,  780,
                                           960,  1140, 1320, 1500, 1680, 1860,
                                           2040, 2190, 2280, 2400, 2520, 2630};
};
// Frames between two morphs of a transition sequence: a morph needs 51.
constexpr int kTransitionStep = 55;

// Sets the target and starts the morph timer; the factor is expected at 0.
void start_morph(object& o, int target);
// Timer 0: one step of the factor, or the completion once it passes 1.
void morph_timer(object& o);
// The slot the object takes when a morph to `target` completes.
int completed_shape(int demo, int shape, int target);

// The Transform row: one step along the menu's shape cycle.
void morph_forward(object& o);
void morph_backward(object& o);

std::vector<rt::Moment> plane_to_octa(object& o);
std::vector<rt::Moment> octa_to_12p(object& o);
std::vector<rt::Moment> p24_to_redcube(object& o);
std::vector<rt::Moment> redcube_to_24p(object& o);
std::vector<rt::Moment> p12_to_octa(object& o);
std::vector<rt::Moment> octa_to_plane(object& o);
std::vector<rt::Moment> plane_to_piramid(object& o);
std::vector<rt::Moment> piramid_to_cube(object& o);
// The demo sequence "object".
std::vector<rt::Moment> demo_sequence(object& o);

}  // namespace tv
