#pragma once
// The settings string mSettings, read by position: music on intro, index and puzzle ("1"
// on, "0" off) and the virtual gamepad ("1" hidden, "2" shown); its file holds it as the
// only line.
#include <string>

#include "state/controller_state.h"

namespace tv {

// Setting i (1..4) of the string as a number; a missing or non-digit character counts as
// the default, 1.
int settings_digit(const std::string& settings, int i);
// Fills mSettings from the settings file; completes or replaces a short line and writes
// it back, creates the file when it is missing.
void load_settings(ControllerState& c);
// Rewrites the settings file with mSettings (atomically; on failure the value stays in
// memory and the old file whole).
void save_settings(ControllerState& c);

}  // namespace tv
