#pragma once
// The readers' fuzz targets and the small mutation driver that runs them: each target
// takes any bytes, feeds them to one reader as the file it reads, and checks what must
// hold whatever the file held. A broken rule ends the run (the sanitizers end it too).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
  const char* name;
  // Called once before the first input.
  void (*setup)();
  // Runs one input; returns an empty string when every rule held, else what broke.
  std::string (*run)(std::string_view input);
  // Words the mutator likes to put in (titles, limit lines, records).
  std::vector<std::string> tokens;
};

const Target& puzzle_target();
const Target& records_target();
const Target& settings_target();
const Target& attempt_target();

}  // namespace fuzz
