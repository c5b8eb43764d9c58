#pragma once
// The records of made puzzles, in a file of their own beside the records file, so that
// the records and settings files keep their formats. A version line, then one line a code:
//
//   torvelo-made 1
//   A4CR-8JTB 51 72 1
//   AEAA-KF2N 34 65 0 2027-01-04
//
// the code as printed, the best moves, the best seconds, 1 when the best moves reached the
// proven minimum, and the day on which it was solved as that day's puzzle, when it was.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/controller_state.h"
#include "state/made_play.h"

namespace tv {

constexpr const char* kMadeFile = "torvelo.made";
constexpr int kMadeFileVersion = 1;

struct MadeFileReading {
  // damaged: no version line we know, read line by line for the records it still holds;
  // newer: a version this build cannot read, left as it is.
  enum class Status { read, damaged, newer } status = Status::read;
  std::map<std::string, MadeRecord> table;
  int skipped = 0;  // lines that hold no record
};

// A record line; none for a line that is not one (a code that does not check out, a
// number out of range, a day that is no date, anything more).
std::optional<std::pair<std::string, MadeRecord>> parse_made_line(std::string_view line);
MadeFileReading parse_made_file(const std::vector<std::string>& lines);
std::vector<std::string> made_file_lines(const std::map<std::string, MadeRecord>& table);
// The better of two records of one code: fewer moves, fewer seconds, either minimal, the
// earlier day it was solved on as its day's puzzle.
MadeRecord better_record(const MadeRecord& a, const MadeRecord& b);

// Brings the run's table to the file as it stands. A file that is gone, cannot be read or
// is of a newer version leaves the table as the run knows it.
void load_made_records(ControllerState& c);
// Keeps the better moves and the better time of the solve just made of the hub's made
// puzzle (and, for the day's puzzle, its day), and writes the file.
void record_made_solve(ControllerState& c);
// Forgets the hub's made puzzle's record, in the file too.
void clear_made_record(ControllerState& c);
// The record the run knows for a code as printed; none for a code never solved.
const MadeRecord* made_record(const ControllerState& c, const std::string& code);

}  // namespace tv
