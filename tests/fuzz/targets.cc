// The fuzz targets: the puzzle file (reader and board), the records file, the settings
// file and the kept attempt (its file and its moves), each through the game's own code on a
// headless game.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "attempt/attempt_file.h"
#include "attempt/history_moves.h"
#include "fuzz/fuzz.h"
#include "game/game.h"
#include "play/board.h"
#include "play/pieces.h"
#include "play/puzzle_file.h"
#include "play/undo.h"
#include "records/records_file.h"
#include "records/settings_file.h"
#include "runtime/headless/headless.h"
#include "state/controller_state.h"
#include "support/temp_dir.h"

namespace fuzz {
namespace {

// One headless game for the whole run, its puzzle file and storage in fresh folders.
struct Harness {
  // The assets load from the source tree first, and then the folder is switched to the temporary
  // one where run_puzzle and make_attempt_harness write their boards. The shipped puzzle file is
  // never overwritten.
  Harness() {
    rt::Assets assets = rt::Assets::load(TORVELO_SOURCE_DIR "/assets");
    assets.set_folder(assets_dir.path());
    // The unnamed stream creates an empty file and closes it at once, so the puzzle file exists
    // before the game starts.
    std::ofstream(assets_dir.path() / "Torvelo.txt");
    headless = std::make_unique<rt::Headless>(std::move(assets), rt::Storage(storage_dir.path()), rt::Platform{});
    headless->start(tv::game_start(game));
  }
  tv::ControllerState& c() { return tv::ctl(headless->world()); }
  rt::World& world() { return headless->world(); }
  // Binary mode keeps "\r\n" and lone "\r" bytes as given, and truncation drops the previous
  // input. The stream is a temporary, so it closes at the end of the statement and the bytes are
  // in the file before a reader opens it.
  void put(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Members are destroyed in reverse order, so the headless game goes first, then the Game it was
  // started with, then the folders. Keep headless last.
  test::TempDir assets_dir, storage_dir;
  tv::Game game;
  std::unique_ptr<rt::Headless> headless;
};

// Null until a target's setup has run. The run functions dereference it unchecked, so setup has to
// come before the first input.
Harness* harness = nullptr;
void make_harness() {
  // Built on the first call only; a later setup gets the same game back, with whatever state
  // earlier inputs left in it.
  static Harness h;
  harness = &h;
}

// --- The puzzle file --------------------------------------------------------------------

template <class Kind>
bool all_on_board(rt::World& w) {
  for (const auto* i : w.each<Kind>()) {
    // The bounds are inclusive and apply to a piece's own x and y: columns 0 to 7 and rows 0 to 5.
    // A kind with no pieces passes.
    if (i->x < tv::kBoardX || i->x > tv::kBoardX + 7 * tv::kCell || i->y < tv::kBoardY ||
        i->y > tv::kBoardY + 5 * tv::kCell) {
      return false;
    }
  }
  return true;
}

std::string run_puzzle(std::string_view input) {
  Harness& h = *harness;
  // The first byte picks a third puzzle from 1 to 170: 'T' is 84 and gives 85, byte 200 gives 31.
  // The cast keeps bytes above 127 from giving a negative remainder.
  const int wanted[] = {1, 2, input.empty() ? 170 : 1 + static_cast<unsigned char>(input[0]) % 170};
  for (int n : wanted) {
    // Reading uses up the stream, so each puzzle number gets a fresh one over the same bytes.
    std::istringstream in{std::string(input)};
    const play::PuzzleText text = play::read_puzzle_text(in, n);
    if (text.rows.size() > 9) return "more than nine rows taken";
    for (const auto& row : text.rows) {
      if (row.size() > 1024) return "a row held past 1024 characters";
    }
  }
  h.put(h.assets_dir.path() / "Torvelo.txt", input);
  auto& c = h.c();
  auto& w = h.world();
  for (int n : wanted) {
    tv::set_puzzle(c, n);
    // With a limit of -1 there is no laid-out board to check, and the input still counts as
    // passed.
    if (c.mLimit == -1) continue;
    if (c.mPuzzleCount < 0 || c.mPuzzleCount > 8) return "row count out of range";
    if (w.count<tv::player>() > 1) return "more than one figure";
    if (!all_on_board<tv::border>(w) || !all_on_board<tv::background>(w) || !all_on_board<tv::dot>(w) ||
        !all_on_board<tv::box>(w) || !all_on_board<tv::player>(w)) {
      return "a board piece laid out off the board";
    }
    // 48 is 8 columns by 6 rows. Boxes and the figure are not part of this sum.
    if (w.count<tv::border>() + w.count<tv::background>() + w.count<tv::dot>() > 48) return "more cells than the board";
    tv::player* p = w.first<tv::player>();
    if (p == nullptr) continue;
    // Walk by the input's bytes, then undo everything: the start comes back exactly.
    const std::string start = tv::undo_getline(c);
    int moves = 0;
    // At most 24 moves, read from the last byte backwards, so the end of the input steers while
    // its first byte picks the puzzle. A final 'a' is 97, remainder 1, and moves up.
    for (std::size_t k = 0; k < std::min<std::size_t>(input.size(), 24); ++k) {
      switch (static_cast<unsigned char>(input[input.size() - 1 - k]) % 4) {
        case 0: p->move_right(); break;
        case 1: p->move_up(); break;
        case 2: p->move_left(); break;
        default: p->move_down(); break;
      }
      // Counts calls, whether or not the figure could step, so the loop below undoes at least as
      // often as moves were made.
      ++moves;
    }
    for (int k = 0; k < moves; ++k) tv::undo_undo_move(c);
    if (tv::undo_getline(c) != start || c.mCurrentMoves != 0) return "undo did not come back to the start";
  }
  return {};
}

// --- The records file -------------------------------------------------------------------

constexpr std::size_t kRecordLines = 170;
const rt::ReadLimits kRecordsRead{kRecordLines, 256, std::size_t{16} << 20};

// The accepted shape is three digits, a bar, three digits, a bar, then 0 or 1, as in "050|120|1".
// The length test comes first so that the fixed indexes are valid.
bool is_record(const std::string& r) {
  if (r.size() != 9 || r[3] != '|' || r[7] != '|' || (r[8] != '0' && r[8] != '1')) return false;
  for (std::size_t k : {0, 1, 2, 4, 5, 6}) {
    if (r[k] < '0' || r[k] > '9') return false;
  }
  return true;
}

std::string same_but(const std::vector<std::string>& before, const std::vector<std::string>& after, std::size_t line) {
  if (after.size() != kRecordLines) return "the file does not have 170 lines";
  for (std::size_t i = 0; i < kRecordLines; ++i) {
    if (i == line) continue;
    const std::string expected = i < before.size() ? before[i] : std::string(tv::kNoRecord);
    if (after[i] != expected) return "line " + std::to_string(i + 1) + " changed";
  }
  return {};
}

std::string run_records(std::string_view input) {
  // The line reader itself: bounded, streamed and whole reads agree.
  if (input.size() < (256u << 10)) {
    const auto whole = rt::split_lines(input);
    bool cut = false;
    const auto bounded = rt::split_lines(input, kRecordsRead, &cut);
    // A bounded read must give the first 170 lines of the whole read, each cut to 256 characters.
    if (bounded.size() != std::min(whole.size(), kRecordLines)) return "bounded read: wrong number of lines";
    for (std::size_t i = 0; i < bounded.size(); ++i) {
      if (bounded[i] != whole[i].substr(0, 256)) return "bounded read: line " + std::to_string(i + 1) + " differs";
    }
  }
  Harness& h = *harness;
  auto& c = h.c();
  auto& storage = h.world().storage();
  h.put(h.storage_dir.path() / "torvelo.sav", input);
  if (input.size() < (256u << 10)) {
    const auto streamed = storage.read_lines("torvelo.sav");
    if (!streamed || *streamed != rt::split_lines(input)) return "streamed read differs from the text's lines";
  }
  // The baseline for same_but, taken before the solve below rewrites the file.
  const auto before = storage.read_lines("torvelo.sav", kRecordsRead);
  if (!before) return "file unreadable";
  // The game is shared between inputs, so the list is cleared first; otherwise records from the
  // previous input could pass for loaded ones.
  for (auto& r : c.mPuzzleList) r = tv::kNoRecord;
  tv::load_game(c);
  for (int i = 1; i <= tv::kPuzzles; ++i) {
    const std::string& r = c.mPuzzleList[static_cast<std::size_t>(i)];
    const int kind = tv::is_solved(r);
    if (kind < 0 || kind > 2 || tv::get_index_line(r, i).empty()) return "a record read badly";
    const std::size_t k = static_cast<std::size_t>(i) - 1;
    // Compares the move counts rather than the texts, so loading may tidy a record's form but not
    // its moves. A line past the end of the file counts as an empty record.
    const int moves = tv::record_moves(k < before->size() ? (*before)[k] : std::string());
    if (tv::record_moves(r) != moves) return "load changed a record";
  }
  const unsigned char b0 = input.empty() ? 0 : static_cast<unsigned char>(input.back());
  const int n = 1 + b0 % tv::kPuzzles;
  // Large bytes overrun three digits on purpose of the check below: 200 gives 1400 moves and 1000
  // for the time, yet is_record still demands exactly three digits for each.
  c.mCurrentMoves = b0 * 7;
  c.mTime = b0 * 5;
  c.mLimit = b0 % 50;
  tv::write_puzzle_save(c, n);
  auto after = storage.read_lines("torvelo.sav", kRecordsRead);
  if (!after) return "file unreadable after a solve";
  if (auto broken = same_but(*before, *after, static_cast<std::size_t>(n) - 1); !broken.empty()) return broken;
  const std::string& written = (*after)[static_cast<std::size_t>(n) - 1];
  if (!is_record(written)) return "the solve wrote a malformed record";
  if (tv::record_moves(written) != std::min(c.mSave_Moves, c.mCurrentMoves)) return "the solve kept the wrong moves";
  // With 170 puzzles, n = 31 gives m = 128. The difference between m and n is always odd, even
  // after wrapping at 170, so the clear never hits the line just solved.
  const int m = 1 + (n * 37) % tv::kPuzzles;
  // A copy, because `after` is assigned again below; the solved record must survive the clear too.
  const auto kept = *after;
  tv::clearwrite_puzzle_save(c, m);
  after = storage.read_lines("torvelo.sav", kRecordsRead);
  if (!after) return "file unreadable after a clear";
  if (auto broken = same_but(kept, *after, static_cast<std::size_t>(m) - 1); !broken.empty()) return broken;
  if ((*after)[static_cast<std::size_t>(m) - 1] != tv::kNoRecord) return "the clear did not clear";
  return {};
}

// --- The settings file ------------------------------------------------------------------

std::string run_settings(std::string_view input) {
  Harness& h = *harness;
  auto& c = h.c();
  auto& storage = h.world().storage();
  h.put(h.storage_dir.path() / "torvelo.ini", input);
  tv::load_settings(c);
  if (c.mSettings.size() < 4 || c.mSettings.size() > 64) return "settings of " + std::to_string(c.mSettings.size()) + " characters";
  for (int i = 1; i <= 4; ++i) {
    const int d = tv::settings_digit(c.mSettings, i);
    if (d < 0 || d > 9) return "a setting that is not a digit";
  }
  // Loading may rewrite the file, but may lengthen it only up to 65 bytes, which is the 64
  // characters allowed above plus a newline.
  const auto size = std::filesystem::file_size(h.storage_dir.path() / "torvelo.ini");
  if (size > input.size() && size > 65) return "the file grew";
  // As the pad switch writes it.
  c.mSettings = c.mSettings.substr(0, 3) + (tv::settings_digit(c.mSettings, 4) == 1 ? "2" : "1");
  tv::save_settings(c);
  const auto text = storage.read_text("torvelo.ini");
  if (!text || *text != c.mSettings + "\n") return "the settings were not written back as they are";
  return {};
}

// --- The kept attempt -------------------------------------------------------------------

// Two boxes with room around them, so that moves of every kind happen.
constexpr const char* kAttemptBoard =
    "########\r\n#@ $ $ #\r\n#  . . #\r\n#      #\r\n########\r\nTitle: Level 1\r\nLimit: 9\r\n";

void make_attempt_harness() {
  make_harness();
  // Written once, after the harness exists; run_attempt never replaces it, so every input plays on
  // this board.
  harness->put(harness->assets_dir.path() / "Torvelo.txt", kAttemptBoard);
}

// Skips index 0, so the result's size is also the number of the last entry, which run_attempt
// relies on when it replays.
std::vector<std::string> history_texts(const tv::ControllerState& c) {
  std::vector<std::string> out;
  for (std::size_t k = 1; k < c.mUndo_item.size(); ++k) out.push_back(c.mUndo_item[k]);
  return out;
}

std::string run_attempt(std::string_view input) {
  // The file: whatever it holds, what it reads as is written and read back as the same.
  if (const auto a = tv::read_attempt(rt::split_lines(input))) {
    // Compares optionals, so a second read that is refused fails just like one that differs.
    if (tv::read_attempt(tv::attempt_lines(*a)) != a) return "a kept attempt does not read back as itself";
  }
  // The moves: any text replays to a legal board or is refused; a legal one, told again as
  // moves, replays to the same history.
  Harness& h = *harness;
  auto& c = h.c();
  auto& w = h.world();
  tv::set_puzzle(c, 1);
  if (c.mLimit == -1 || w.first<tv::player>() == nullptr) return "the board was not laid out";
  const std::string start = tv::undo_getline(c);
  // The first byte chooses the entry to stand on, 1 to 64, and the rest is the move text: 'A' is
  // 65 and gives entry 2.
  const int at = input.empty() ? 1 : 1 + static_cast<unsigned char>(input[0]) % 64;
  const std::string_view moves = input.size() > 1 ? input.substr(1) : std::string_view();
  const bool legal = tv::replay_moves(c, moves, at);
  // Checked before the refusal is accepted, because a refused replay must not leave pieces off the
  // board either.
  if (!all_on_board<tv::box>(w) || !all_on_board<tv::player>(w)) return "a piece off the board";
  if (!legal) return {};
  if (c.mSolved != 0) return "a replay that solved the puzzle counted as legal";
  if (c.mUndo_N != at) return "the board does not stand on the entry asked for";
  // Copied out before set_puzzle lays the board again, to compare with the second replay.
  const auto history = history_texts(c);
  const auto told = tv::history_moves(c.mUndo_item, c.g().mMaze);
  if (!told) return "a history the replay made cannot be told as moves";
  tv::set_puzzle(c, 1);
  // Asks for the last entry, so the undo loop below passes back through the whole history to entry
  // 1.
  if (!tv::replay_moves(c, *told, static_cast<int>(history.size()))) return "the moves told do not replay";
  if (history_texts(c) != history) return "the moves told replay to another history";
  while (c.mUndo_N > 1) tv::undo_undo_move(c);
  if (tv::undo_getline(c) != start || c.mCurrentMoves != 0) return "undo did not come back to the start";
  return {};
}

}  // namespace

// Built on the first call and kept until exit, so the returned reference stays valid. The tokens
// mix move letters, brackets and lines of the kept file, since one input is tried as both.
const Target& attempt_target() {
  static const Target t{"attempt", make_attempt_harness, run_attempt,
                        {"lurd", "LURD", "(rrd)", "(", ")", "torvelo attempt 1\n", "moves ", "check ", "at 1\n"}};
  return t;
}

const Target& puzzle_target() {
  static const Target t{"puzzle", make_harness, run_puzzle,
                        {"Title: Level 1\r\n", "Title: Level 2\r\n", "Title: Level 170\r\n", "Limit: 5\r\n",
                         "Limit:\r\n", "Limit 99999999999\r\n", "Author: A\r\n", "#@$.#\r\n", "\r\n", "  ###\r\n"}};
  return t;
}

// The tokens include both line endings, a lone "\r" and runs of empty lines, which exercise the
// line splitting as well as the records.
const Target& records_target() {
  static const Target t{"records", make_harness, run_records,
                        {"999|999|0\n", "050|120|1\r\n", "\r", "|", "000|000|0", "\n\n\n\n"}};
  return t;
}

const Target& settings_target() {
  static const Target t{"settings", make_harness, run_settings, {"1111\n", "101", "\r\n", "0102", "\r"}};
  return t;
}

}  // namespace fuzz
