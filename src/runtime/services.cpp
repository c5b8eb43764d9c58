/*
 * Remembers the last looped track and its volume without playing it, passes each distinct warning
 * on once, and draws repeatable integers from one 64-bit state that every draw advances.
 */
#include "runtime/services.h"

#include <cstdio>
#include <utility>

namespace rt {

void SilentAudio::play_loop(const std::string& track, double volume, int /*priority*/) {
  track_ = track;
  volume_ = volume;
}

void SilentAudio::set_volume(const std::string& track, double volume) {
  // A volume for any track but the last one started is dropped.
  if (track_ && *track_ == track) volume_ = volume;
}

void SilentAudio::stop_all() {
  track_.reset();
  volume_ = 0;
}

void Platform::warn_once(std::string_view line) {
  if (!warned.emplace(line).second) return;
  if (error_sink) {
    error_sink(line);
  } else {
    // The precision bounds the print, since a string_view need not end in a null.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void Random::reseed(std::uint64_t seed) { state_ = seed; }

// splitmix64: small, fast and the same on every compiler.
std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::range(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  // Widened first, as hi - lo can overflow int; the full int range gives 2^32, so span is never
  // zero.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

}  // namespace rt
