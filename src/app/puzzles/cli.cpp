/*
 * Runs the subcommand named by the first argument and turns its outcome into an exit code: 2 with
 * the usage text for a malformed command line, 1 when input is refused or the work fails, 0 on
 * success, while verify passes on what print_verify returns. Each branch checks its arguments
 * first and returns by itself, so an unknown name falls through to the usage text at the end.
 * Results go to out; usage, refused input and the progress of generate go to err.
 */
#include "app/puzzles/cli.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>

#include "maker/board.h"
#include "maker/code.h"
#include "maker/daily.h"
#include "maker/generator.h"
#include "maker/maker.h"
#include "maker/measures.h"
#include "app/puzzles/puzzle_reader.h"
#include "solver/solver.h"
#include "app/puzzles/verify.h"
#include "play/puzzle_file.h"

namespace puzzles {
namespace {

constexpr const char* kUsage =
    "usage: torvelo-puzzles verify [FILE]\n"
    "       torvelo-puzzles solve N [FILE]\n"
    "       torvelo-puzzles generate [--seed S] [--rooms K] [--steps K] [--threads K] [--out FILE]\n"
    "       torvelo-puzzles make CODE [CODE...]\n"
    "       torvelo-puzzles daily YYYY-MM-DD\n"
    "       torvelo-puzzles new easy|medium|hard [--seed S]\n";

// Accepts only a string that is a number from end to end. For 12x the parse stops at the x, so the
// result is false although out already holds 12; callers must not use out after false. A number
// too large for T fails as well, and so do leading blanks, a plus sign, and a minus when T is
// unsigned.
template <typename T>
bool parse_number(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string default_puzzle_file(const std::string& exe_path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!exe_path.empty()) {
    const fs::path beside = fs::path(exe_path).parent_path() / "assets" / "Torvelo.txt";
    // The error_code form of exists does not throw on a file system error; such a failure counts
    // as not found.
    if (fs::exists(beside, ec)) return beside.string();
  }
  // Returned without a look at the disk, so the caller has to handle a missing file.
  return (fs::path("assets") / "Torvelo.txt").string();
}

int run_cli(const std::vector<std::string>& args, const std::string& exe_path, std::ostream& out,
            std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  const std::string& command = args[0];

  if (command == "verify") {
    if (args.size() > 2) {
      err << kUsage;
      return 2;
    }
    const std::string file = args.size() == 2 ? args[1] : default_puzzle_file(exe_path);
    // Opened once just as a test, so that a missing file is reported as such and not verified as a
    // file without puzzles.
    if (!std::ifstream(file)) {
      err << "cannot open the puzzle file " << file << '\n';
      return 1;
    }
    out << "verifying " << file << '\n';
    std::ifstream in(file, std::ios::binary);
    const VerifyReport report = verify_all(read_all_puzzles(in, kPuzzleCount), true);
    return print_verify(report, out);
  }

  if (command == "solve") {
    int n = 0;
    if (args.size() < 2 || args.size() > 3 || !parse_number(args[1], n)) {
      err << kUsage;
      return 2;
    }
    const std::string file = args.size() == 3 ? args[2] : default_puzzle_file(exe_path);
    const play::PuzzleText text = play::read_puzzle_file(file, n);
    if (!text.found) {
      err << text.problem << '\n';
      return 1;
    }
    const Board board = board_from_rows(text.rows);
    // The solver gets only boards with one player, at least one box and as many targets as boxes.
    if (!board.fits || board.players != 1 || board.box_count == 0 ||
        board.box_count != board.target_count) {
      err << "puzzle " << n << " is not a playable puzzle (run verify for details)\n";
      return 1;
    }
    const SolveResult s = solve(board);
    if (!s.solved) {
      out << "puzzle " << n << ": no solution (" << s.states << " states searched)\n";
      return 1;
    }
    out << s.solution << '\n'
        << "puzzle " << n << ": " << s.moves << " moves, " << s.pushes << " pushes, " << s.states
        << " states searched\n";
    const Measures m = measure(board);
    out << "measures: " << m.reachable << " reachable positions, " << m.box_changes
        << " box changes and " << m.pushes << " pushes at the fewest in a solution of " << m.moves
        << " moves; pushing only toward targets " << (greedy_solvable(board) ? "wins" : "does not win")
        << '\n';
    return 0;
  }

  if (command == "generate") {
    GenerateOptions options;
    std::string out_file;
    for (std::size_t i = 1; i < args.size(); ++i) {
      const bool has_value = i + 1 < args.size();
      // An option matches only together with a valid value, so a missing value, a bad number or
      // --rooms 0 fails every test in the chain and ends in the usage text. The extra ++i steps
      // over the value, which would otherwise be read as the next option.
      if (args[i] == "--seed" && has_value && parse_number(args[i + 1], options.seed)) {
        ++i;
      } else if (args[i] == "--rooms" && has_value && parse_number(args[i + 1], options.rooms) &&
                 options.rooms > 0) {
        ++i;
      } else if (args[i] == "--steps" && has_value && parse_number(args[i + 1], options.climb_steps) &&
                 options.climb_steps >= 0) {
        ++i;
      } else if (args[i] == "--threads" && has_value && parse_number(args[i + 1], options.threads) &&
                 options.threads > 0) {
        ++i;
      } else if (args[i] == "--out" && has_value) {
        out_file = args[++i];
      } else {
        err << kUsage;
        return 2;
      }
    }
    // Progress goes to err because out carries the puzzle file itself when no --out is given.
    const auto set = generate(options, err);
    if (set.size() != static_cast<std::size_t>(kPuzzleCount)) {
      err << "only " << set.size() << " puzzles made; try more --rooms\n";
      return 1;
    }
    if (out_file.empty()) {
      write_puzzle_file(set, out);
    } else {
      std::ofstream file(out_file, std::ios::binary);
      write_puzzle_file(set, file);
      // This also catches a file that could not be opened, since the stream stays failed through
      // the writing.
      if (!file) {
        err << "cannot write " << out_file << '\n';
        return 1;
      }
    }
    return 0;
  }

  if (command == "make") {
    if (args.size() < 2) {
      err << kUsage;
      return 2;
    }
    // Every code is read before any puzzle is made, so that a typo in the last one is
    // told at once.
    std::vector<PuzzleCode> codes;
    for (std::size_t i = 1; i < args.size(); ++i) {
      const CodeReading r = read_code(args[i]);
      if (r.error != CodeError::None) {
        err << "not a puzzle code: " << args[i] << ": " << r.message << '\n';
        return 1;
      }
      codes.push_back(r.code);
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (i > 0) out << '\n';
      for (const auto& line : puzzle_lines(codes[i], make_puzzle(codes[i]))) out << line << '\n';
    }
    return 0;
  }

  if (command == "daily") {
    if (args.size() != 2) {
      err << kUsage;
      return 2;
    }
    const auto date = read_date(args[1]);
    if (!date) {
      err << "not a date: " << args[1] << " (a day of the years 0001 to 9999, written YYYY-MM-DD)\n";
      return 1;
    }
    out << code_text(*daily_code(*date)) << '\n';
    return 0;
  }

  if (command == "new") {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--seed")) {
      err << kUsage;
      return 2;
    }
    Difficulty difficulty;
    if (!parse_difficulty(args[1], difficulty)) {
      err << "not a difficulty: " << args[1] << " (easy, medium or hard)\n";
      return 1;
    }
    std::uint64_t seed = 0;
    if (args.size() == 4) {
      if (!parse_number(args[3], seed) || seed >= kSeedsV1) {
        err << "not a seed: " << args[3] << " (a whole number from 0 to " << kSeedsV1 - 1 << ")\n";
        return 1;
      }
    } else {
      std::random_device entropy;
      // Two draws fill the 64 bits. The first is widened before the shift, because shifting a
      // 32-bit value by 32 places is undefined.
      seed = (std::uint64_t{entropy()} << 32) | entropy();
    }
    out << code_text(code_for_seed(difficulty, seed)) << '\n';
    return 0;
  }

  err << kUsage;
  return 2;
}

}  // namespace puzzles
