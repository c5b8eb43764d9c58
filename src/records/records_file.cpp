#include "records/records_file.h"

#include <algorithm>
#include <map>
#include <vector>

#include "state/debug.h"
#include "state/text_format.h"

namespace tv {
namespace {

bool three_digits_at(const std::string& s, std::size_t from) {
  for (std::size_t k = from; k < from + 3; ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
  }
  return true;
}

int number_at(const std::string& s, std::size_t from) {
  return (s[from] - '0') * 100 + (s[from + 1] - '0') * 10 + (s[from + 2] - '0');
}

bool valid_puzzle(int n) { return n >= 1 && n <= kPuzzles; }

// Only the first 170 lines mean anything, and a record is nine characters: a longer line
// is damaged, and what lies past this length of it is not kept.
constexpr std::size_t kLongestLineKept = 256;
constexpr rt::ReadLimits kRecordsRead{kPuzzles, kLongestLineKept, std::size_t{16} << 20};

void tell(ControllerState& c, rt::WriteResult result) {
  if (result == rt::WriteResult::written) return;
  debug_message(c.world(), c.g(), "records file not written, records kept in memory");
  if (result == rt::WriteResult::unreadable) {
    c.world().platform().warn_once("torvelo: " + c.mPuzzleListFile +
                                   " cannot be read; records are kept in memory only");
  } else {
    c.world().platform().warn_once("torvelo: " + c.mPuzzleListFile +
                                   " cannot be written; records are not being kept");
  }
}

// The table is what the run knows from now on, whatever becomes of the file.
void remember(ControllerState& c) {
  c.game.records.table = c.mPuzzleList;
  c.game.records.known = true;
}

// Writes puzzle n's entry of the table into its line of the file, leaving every other
// line as the file has it at this moment (another copy of the game may have changed it).
void save_record(ControllerState& c, int n) {
  remember(c);
  rt::Storage& storage = c.world().storage();
  const auto k = static_cast<std::size_t>(n);
  std::map<std::size_t, std::string> changes{{k - 1, c.mPuzzleList[k]}};
  // A file gone since the index read it has no lines to keep: the table is all there is,
  // and writing defaults beside the one record would throw the others away. Changes
  // still waiting to be written are no file either: they hold only the lines they changed.
  if (!storage.stored(c.mPuzzleListFile)) {
    for (std::size_t i = 1; i <= kPuzzles; ++i) changes[i - 1] = c.mPuzzleList[i];
  }
  tell(c, storage.rewrite_lines(c.mPuzzleListFile, changes, kPuzzles, kNoRecord, kRecordsRead));
}

}  // namespace

std::string record_or_none(const std::string& record) {
  if (record.size() < 9 || !three_digits_at(record, 0) || !three_digits_at(record, 4)) return kNoRecord;
  return record;
}

int record_moves(const std::string& record) { return number_at(record_or_none(record), 0); }
int record_time(const std::string& record) { return number_at(record_or_none(record), 4); }

void load_game(ControllerState& c) {
  rt::Storage& storage = c.world().storage();
  const KnownRecords& run = c.game.records;
  if (run.known && !storage.stored(c.mPuzzleListFile)) {
    // Gone since this run had its records (deleted, a folder in its place, the storage
    // folder away): no first start, so nothing is emptied. The next write puts the whole
    // table back.
    debug_message(c.world(), c.g(), "records file gone, table kept");
    c.mPuzzleList = run.table;
    return;
  }
  if (!storage.exists(c.mPuzzleListFile)) {
    for (int i = 1; i <= kPuzzles; ++i) c.mPuzzleList[static_cast<std::size_t>(i)] = kNoRecord;
    save_game(c);
    remember(c);
    return;
  }
  // Changes that could not be written this run come back in the lines read, so a load
  // never takes back a record the player has seen.
  const auto lines = storage.read_lines(c.mPuzzleListFile, kRecordsRead);
  if (!lines) {
    // Never overwrite a file that could not be read: it may hold every record there is.
    debug_message(c.world(), c.g(), "records file unreadable, table kept");
    c.world().platform().warn_once("torvelo: " + c.mPuzzleListFile +
                                   " cannot be read; records are kept in memory only");
    if (run.known) c.mPuzzleList = run.table;
    return;
  }
  for (int i = 1; i <= kPuzzles; ++i) {
    const auto k = static_cast<std::size_t>(i);
    c.mPuzzleList[k] = k <= lines->size() ? record_or_none((*lines)[k - 1]) : kNoRecord;
  }
  remember(c);
}

void save_game(ControllerState& c) {
  tell(c, c.world().storage().rewrite_lines(c.mPuzzleListFile, {}, kPuzzles, kNoRecord, kRecordsRead));
}

void get_puzzle_save(ControllerState& c, int n) {
  if (!valid_puzzle(n)) {
    c.mSave_Moves = 999;
    c.mSave_Time = 999;
    return;
  }
  // The file is the reference; should it have vanished or been cut short, the table the
  // index loaded still holds the record. Changes waiting for a file that is gone read
  // as no record on every other line, so they are no reference.
  std::string record = c.mPuzzleList[static_cast<std::size_t>(n)];
  rt::Storage& storage = c.world().storage();
  if (storage.stored(c.mPuzzleListFile)) {
    const auto lines = storage.read_lines(c.mPuzzleListFile, kRecordsRead);
    if (lines && lines->size() >= static_cast<std::size_t>(n)) record = (*lines)[static_cast<std::size_t>(n) - 1];
  }
  c.mSave_Moves = record_moves(record);
  c.mSave_Time = record_time(record);
}

void write_puzzle_save(ControllerState& c, int n) {
  if (!valid_puzzle(n)) return;
  get_puzzle_save(c, n);
  // A banner can come up over a puzzle that was never read (the solved state of the last
  // board survives a way out through the pointer): no attempt, so no record to keep.
  if (c.mLimit == -1) return;
  const long long m = std::min<long long>(c.mSave_Moves, c.mCurrentMoves);
  const long long t = std::min<long long>(c.mSave_Time, c.mTime);
  const char* flag = m <= c.mLimit ? "1" : "0";
  c.mPuzzleList[static_cast<std::size_t>(n)] = pad_zero5(m, 3) + "|" + pad_zero5(t, 3) + "|" + flag;
  save_record(c, n);
}

void clearwrite_puzzle_save(ControllerState& c, int n) {
  if (!valid_puzzle(n)) return;
  c.mPuzzleList[static_cast<std::size_t>(n)] = kNoRecord;
  save_record(c, n);
}

int is_solved(const std::string& record) {
  const std::string r = record_or_none(record);
  if (number_at(r, 0) < 999) return r[8] == '1' ? 2 : 1;
  return 0;
}

std::string get_index_line(const std::string& record, int n) {
  const std::string r = record_or_none(record);
  const int moves = number_at(r, 0);
  if (moves < 999) return pad_zero5(moves, 3) + " " + get_time(number_at(r, 4));
  return n == 1 ? "-TUTORIAL-" : "-EMPTY-";
}

}  // namespace tv
