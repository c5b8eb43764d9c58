#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "intro/boxlogo.h"
#include "intro/sinusscroller.h"
#include "support/game_run.h"
#include "vector/morph.h"
#include "vector/object.h"

namespace {

// One demo as the run saw it, in frames of the game.
struct Demo {
  std::uint64_t serial = 0;
  long created = -1, grown = -1, shrink_started = -1, ended = -1, outside_again = -1,
       removed = -1, scroller_created = -1;
};

// An undisturbed intro, watched frame by frame: the demo's timing rules hold on the run
// itself, and the intro comes round again cleanly after each demo.
TEST(VectorIntroTimeline, UndisturbedIntroKeepsEveryTimingRule) {
  test::GameRun run;
  std::vector<Demo> demos;
  std::vector<long> scroller_starts;
  std::vector<long> logo_builds;
  std::uint64_t last_scroller = 0;
  int last_boxes = 0;
  int prev_target = -1, prev_shape = -1, prev_invert = 0;
  double prev_factor = 0;

  constexpr long kFrames = 12'000;
  for (long f = 1; f <= kFrames; ++f) {
    run.frames(1);
    rt::World& w = run.world();
    ASSERT_LE(w.count<tv::object>(), 1) << "frame " << f;

    if (const tv::sinusscroller* s = w.first<tv::sinusscroller>(); s && s->serial() != last_scroller) {
      last_scroller = s->serial();
      scroller_starts.push_back(f);
    }
    const int boxes = w.count<tv::boxlogo>();
    if (boxes > last_boxes) logo_builds.push_back(f);
    last_boxes = boxes;

    tv::object* o = w.first<tv::object>();
    if (!demos.empty() && demos.back().removed < 0 && (!o || o->serial() != demos.back().serial)) {
      demos.back().removed = f;
    }
    if (!o) continue;
    if (demos.empty() || demos.back().serial != o->serial()) {
      Demo d;
      d.serial = o->serial();
      d.created = f;
      d.scroller_created = scroller_starts.empty() ? -1 : scroller_starts.back();
      demos.push_back(d);
      prev_target = o->mShapeTransform;
      prev_shape = o->mShape;
      prev_factor = o->mTransform;
      prev_invert = o->mInvert;
      EXPECT_EQ(o->mDemo, 1);
      continue;
    }
    Demo& d = demos.back();
    // A morph runs to its end before anything changes its target or its source.
    if (prev_target != -1 && o->mShapeTransform != -1) {
      EXPECT_EQ(o->mShapeTransform, prev_target) << "retargeted at frame " << f;
      EXPECT_EQ(o->mShape, prev_shape) << "source swapped mid-morph at frame " << f;
      EXPECT_GT(o->mTransform, prev_factor) << "frame " << f;
    }
    if (o->mZoom == 80 && d.grown < 0) d.grown = f;
    if (o->timer[4] >= 0 && d.shrink_started < 0) {
      d.shrink_started = f;
      EXPECT_EQ(o->timer[3], -1) << "the growth to 80 still runs when the shrink starts";
      EXPECT_GE(d.grown, 0);
    }
    if (d.shrink_started >= 0 && o->mZoom == 0 && d.ended < 0) d.ended = f;
    if (d.ended >= 0 && prev_invert == 1 && o->mInvert == 0) d.outside_again = f;
    prev_target = o->mShapeTransform;
    prev_shape = o->mShape;
    prev_factor = o->mTransform;
    prev_invert = o->mInvert;
  }

  ASSERT_GE(demos.size(), 3u);
  int full_cycles = 0;
  for (std::size_t i = 0; i < demos.size(); ++i) {
    const Demo& d = demos[i];
    SCOPED_TRACE("demo " + std::to_string(i + 1));
    // Brought in by a fresh scroller once its first text has run: 236 letters of 8 frames.
    EXPECT_EQ(d.created - d.scroller_created, 236 * 8);
    if (d.removed < 0) continue;  // the run stopped during this one
    ++full_cycles;
    EXPECT_GT(d.shrink_started, d.grown);
    // The end lies outside the scroller's last 300 frames of its second text.
    const long end_after_creation = d.ended - d.created;
    const long second_text_end = 295 * 8;
    EXPECT_TRUE(end_after_creation < second_text_end - 300 || end_after_creation > second_text_end)
        << end_after_creation;
    // Moment 17 comes after the end and before the object removes itself, 60 frames on.
    EXPECT_GT(d.outside_again, d.ended);
    EXPECT_LT(d.outside_again, d.removed);
    EXPECT_EQ(d.removed - d.ended, 60);
    // The logo comes back at the end itself, the scroller 300 frames later.
    EXPECT_NE(std::find(logo_builds.begin(), logo_builds.end(), d.ended), logo_builds.end());
    EXPECT_NE(std::find(scroller_starts.begin(), scroller_starts.end(), d.ended + 300),
              scroller_starts.end());
    // And that scroller brings in the next demo, as at the start.
    ASSERT_GT(demos.size(), i + 1);
    EXPECT_EQ(demos[i + 1].scroller_created, d.ended + 300);
  }
  EXPECT_GE(full_cycles, 2);
  // The planned frames of the timeline are the ones the run shows.
  const Demo& first = demos.front();
  EXPECT_EQ(first.shrink_started - first.created, tv::DemoTimeline::kFrame[16]);
}

}  // namespace
