/*
 * Checks that the track and volume asked for with no device attached reach the device on attach,
 * that a stop cancels them, and that later calls go straight through to it.
 */
#include <gtest/gtest.h>

#include "runtime/sdl/deferred_audio.h"

namespace {

TEST(DeferredAudio, WhatWasAskedBeforeTheDeviceOpensPlaysWhenItDoes) {
  rt::DeferredAudio audio;
  audio.play_loop("intro", 1.0, 10);
  audio.set_volume("intro", 0.5);
  EXPECT_EQ(audio.current_track(), "intro");

  auto owned = std::make_unique<rt::SilentAudio>();
  // The raw pointer is taken before the move, since `owned` cannot be relied on to reach the
  // device after it.
  rt::SilentAudio* device = owned.get();
  audio.attach(std::move(owned));
  EXPECT_EQ(device->current_track(), "intro");
  EXPECT_DOUBLE_EQ(device->current_volume(), 0.5);

  audio.play_loop("index", 0.8, 10);
  EXPECT_EQ(device->current_track(), "index");
  audio.stop_all();
  EXPECT_EQ(device->current_track(), std::nullopt);
  EXPECT_EQ(audio.current_track(), std::nullopt);
}

TEST(DeferredAudio, SilenceAskedForBeforeTheDeviceStaysSilent) {
  rt::DeferredAudio audio;
  audio.play_loop("intro", 1.0, 10);
  audio.stop_all();
  auto owned = std::make_unique<rt::SilentAudio>();
  rt::SilentAudio* device = owned.get();
  audio.attach(std::move(owned));
  EXPECT_EQ(device->current_track(), std::nullopt);
}

}  // namespace
