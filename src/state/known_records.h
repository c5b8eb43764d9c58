#pragma once
// The records this run of the program knows, kept beside the hub for the whole run. A
// restart of the game builds a new hub with a table of no records, and the records file
// may have gone by then (deleted, a folder in its place, the storage folder away): the
// run's records must not go with it.
#include <array>
#include <string>

#include "state/constants.h"

namespace tv {

struct KnownRecords {
  // The run has had a table of its own: read from the file, the defaults of a first
  // start, or a record it changed.
  bool known = false;
  std::array<std::string, kPuzzles + 1> table;
};

}  // namespace tv
