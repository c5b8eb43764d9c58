/*
 * Keeps the records of made puzzles in a text file: a version line, then one line for each code.
 * Recording or clearing a result loads the file, changes the table in c.game.made and writes the
 * whole table back. If the file exists but cannot be read, or is of a newer version, load()
 * answers keep_out and the change stays in memory, so the file is not overwritten. Parsing and
 * line making are apart from storage and must agree on the format.
 */
#include "made/made_file.h"

#include <algorithm>
#include <charconv>

#include "maker/code.h"
#include "maker/daily.h"
#include "state/debug.h"

namespace tv {
namespace {

constexpr std::string_view kVersionWord = "torvelo-made";
// A player who solves one a day for thirty years has some eleven thousand lines; the rest
// of a longer file is not read, and no line of any length is held whole.
constexpr rt::ReadLimits kMadeRead{100'000, 128, std::size_t{8} << 20};
constexpr int kMostCounted = 999;

// The words are views into the line, so they must not outlive it. Runs of blanks and tabs give no
// empty words.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// Five characters at most cannot overflow an int, and the whole text has to be the number: "12x"
// fails. On failure out is left alone.
bool number(std::string_view text, int lowest, int highest, int& out) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) return false;
  out = value;
  return true;
}

// The version a version line gives; none for a line that is no version line.
std::optional<int> version_of(std::string_view line) {
  const auto w = words_of(line);
  int version = 0;
  if (w.size() != 2 || w[0] != kVersionWord || !number(w[1], 1, 99'999, version)) return std::nullopt;
  return version;
}

void tell(ControllerState& c, const std::string& what) {
  debug_message(c.world(), c.g(), "made puzzles' file: " + what);
  c.world().platform().warn_once(std::string("torvelo: ") + kMadeFile + " " + what +
                                 "; made puzzles' records are kept in memory only");
}

enum class Loaded { ok, keep_out };

// Reads the file into the run's table; keep_out when it must not be written over.
Loaded load(ControllerState& c) {
  MadeRecords& run = c.game.made;
  rt::Storage& storage = c.world().storage();
  if (!storage.exists(kMadeFile)) {
    // Never written, or gone since: what the run knows stays, and goes back with the next write.
    run.known = true;
    return Loaded::ok;
  }
  const auto lines = storage.read_lines(kMadeFile, kMadeRead);
  if (!lines) {
    tell(c, "cannot be read");
    return Loaded::keep_out;
  }
  MadeFileReading r = parse_made_file(*lines);
  if (r.status == MadeFileReading::Status::newer) {
    tell(c, "is of a newer version of the game");
    return Loaded::keep_out;
  }
  // Damage does not keep the file out: the lines that read are taken over, and the next write
  // leaves the skipped ones behind.
  if (r.status == MadeFileReading::Status::damaged || r.skipped > 0) {
    debug_message(c.world(), c.g(), "made puzzles' file damaged: " + std::to_string(r.skipped) + " lines skipped");
  }
  run.table = std::move(r.table);
  run.known = true;
  return Loaded::ok;
}

void write(ControllerState& c) {
  if (!c.world().storage().write_lines(kMadeFile, made_file_lines(c.game.made.table))) {
    tell(c, "cannot be written");
  }
}

}  // namespace

// A line is a code, moves, seconds, 0 or 1 for the minimum and perhaps a day, as in "42 95 1
// 2027-01-04" after the code. The number limits match what record_made_solve() stores.
std::optional<std::pair<std::string, MadeRecord>> parse_made_line(std::string_view line) {
  const auto w = words_of(line);
  if (w.size() != 4 && w.size() != 5) return std::nullopt;
  const maker::CodeReading code = maker::read_code(w[0]);
  if (code.error != maker::CodeError::None) return std::nullopt;
  MadeRecord r;
  int minimal = 0;
  if (!number(w[1], 0, kMostCounted, r.moves) || !number(w[2], 0, kMostCounted, r.seconds) ||
      !number(w[3], 0, 1, minimal)) {
    return std::nullopt;
  }
  r.minimal = minimal == 1;
  if (w.size() == 5) {
    if (!maker::read_date(w[4])) return std::nullopt;
    r.day = std::string(w[4]);
  }
  // The key is the code as code_text() prints it, the form in which daily_status() looks it up.
  return std::make_pair(maker::code_text(code.code), r);
}

MadeFileReading parse_made_file(const std::vector<std::string>& lines) {
  MadeFileReading out;
  std::size_t first = 0;
  const std::optional<int> version = lines.empty() ? std::nullopt : version_of(lines[0]);
  // Stops before any record is read, since a newer format may give the words other meanings.
  if (version && *version > kMadeFileVersion) {
    out.status = MadeFileReading::Status::newer;
    return out;
  }
  if (version) first = 1;
  else if (!lines.empty()) out.status = MadeFileReading::Status::damaged;
  for (std::size_t i = first; i < lines.size(); ++i) {
    auto record = parse_made_line(lines[i]);
    if (!record) {
      // A blank line at the end is what an editor leaves; anything else is damage.
      if (!words_of(lines[i]).empty()) ++out.skipped;
      continue;
    }
    auto [it, fresh] = out.table.emplace(record->first, record->second);
    // A code listed twice keeps the best of both lines.
    if (!fresh) it->second = better_record(it->second, record->second);
  }
  return out;
}

std::vector<std::string> made_file_lines(const std::map<std::string, MadeRecord>& table) {
  std::vector<std::string> lines{std::string(kVersionWord) + " " + std::to_string(kMadeFileVersion)};
  for (const auto& [code, r] : table) {
    std::string line = code + " " + std::to_string(r.moves) + " " + std::to_string(r.seconds) + " " +
                       (r.minimal ? "1" : "0");
    if (!r.day.empty()) line += " " + r.day;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Takes the best of each field on its own: 40 moves in 90 seconds and 50 moves in 60 give 40 moves
// and 60 seconds. The earlier day wins, so solving a daily puzzle again later does not move its
// day out of the streak.
MadeRecord better_record(const MadeRecord& a, const MadeRecord& b) {
  MadeRecord r;
  r.moves = std::min(a.moves, b.moves);
  r.seconds = std::min(a.seconds, b.seconds);
  r.minimal = a.minimal || b.minimal;
  // Dates as YYYY-MM-DD sort as the days do.
  if (a.day.empty() || b.day.empty()) r.day = a.day.empty() ? b.day : a.day;
  else r.day = std::min(a.day, b.day);
  return r;
}

void load_made_records(ControllerState& c) { load(c); }

void record_made_solve(ControllerState& c) {
  MadePlay& m = c.mMade;
  if (m.code.empty() || m.limit < 0) return;
  // Loading again first merges the solve with what the file holds now.
  const Loaded loaded = load(c);
  MadeRecord solve;
  // The cap keeps the line readable, as parse_made_line() refuses numbers over 999. The minimum
  // below is judged by the uncapped moves.
  solve.moves = std::min(c.mCurrentMoves, kMostCounted);
  solve.seconds = std::min(c.mTime, kMostCounted);
  solve.minimal = c.mCurrentMoves <= m.limit;
  solve.day = m.day;
  auto& table = c.game.made.table;
  auto it = table.find(m.code);
  const MadeRecord kept = it == table.end() ? solve : better_record(it->second, solve);
  table[m.code] = kept;
  m.best_moves = kept.moves;
  m.best_seconds = kept.seconds;
  if (loaded == Loaded::ok) write(c);
}

void clear_made_record(ControllerState& c) {
  MadePlay& m = c.mMade;
  m.best_moves = m.best_seconds = 999;
  if (m.code.empty()) return;
  // The other records are loaded first, because write() replaces the whole file.
  const Loaded loaded = load(c);
  c.game.made.table.erase(m.code);
  if (loaded == Loaded::ok) write(c);
}

// The pointer is good only until the entry is erased or load() puts a new table in place, so it
// should not be kept across a record or a clear.
const MadeRecord* made_record(const ControllerState& c, const std::string& code) {
  const auto& table = c.game.made.table;
  const auto it = table.find(code);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace tv
