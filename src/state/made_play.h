#pragma once
// Made puzzles as every screen sees them: the one the puzzle screen plays, and the records
// of made puzzles this run knows. Making them, their file and their entries on the index
// are made/'s; the board reads the rows from here as it reads a puzzle of the file.
#include <map>
#include <string>
#include <vector>

namespace tv {

// mCurrentPuzzle while a made puzzle is played: the number of no puzzle of the file, so
// that whatever is kept per puzzle of the file (records, the tutorial) never takes a made
// puzzle for one of them.
constexpr int kMadePuzzle = 0;

struct MadePlay {
  std::string code;   // as printed: "A4CR-8JTB"
  std::string day;    // "2027-01-04" when it is that day's puzzle (UTC), else empty
  // The board once made, in the notation the puzzle file's reader leaves ('X' walls, '%'
  // outside), and its proven minimum; no rows and -1 while it is being made.
  std::vector<std::string> rows;
  int limit = -1;
  // Its record: best moves and best seconds, 999 for none.
  int best_moves = 999;
  int best_seconds = 999;
  // The index's current puzzle when the made one was chosen, given back when the index
  // opens again.
  int index_puzzle = 1;
};

struct MadeRecord {
  int moves = 999;
  int seconds = 999;
  bool minimal = false;  // the best moves reached the proven minimum
  // The day (YYYY-MM-DD) on which it was solved as that day's puzzle; empty if never.
  std::string day;
  bool operator==(const MadeRecord&) const = default;
};

// What the run knows of the made puzzles' records, beside the hub for the whole run: a
// restart of the game, or the file gone since it was read, must not lose them.
struct MadeRecords {
  bool known = false;
  std::map<std::string, MadeRecord> table;  // by code, as printed
  // The page's address asked for a puzzle; taken once, at the first index.
  bool address_taken = false;
};

}  // namespace tv
