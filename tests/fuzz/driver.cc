// A mutation fuzzer of our own: no coverage feedback, but seeds of the real formats, a
// mutator that knows their tokens and line ends, and inputs from a few bytes to a few
// megabytes. Usage: torvelo_fuzz TARGET CORPUS_DIR SECONDS [SEED]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "fuzz/fuzz.h"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>) && (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__))
#include <sanitizer/common_interface_defs.h>
// Gates both on_death and its registration in main, so a build without these sanitizers refers to
// neither.
#define TORVELO_FUZZ_DEATH_CALLBACK 1
#endif
#endif

namespace {

// 4 MiB. mutate cuts to this only after its last round, so a string may be longer in between;
// seeds are run at their full length.
constexpr std::size_t kLargestInput = std::size_t{4} << 20;
constexpr double kSlowInputSeconds = 5.0;
// In kilobytes, as Linux reports ru_maxrss: 1.5 GB.
constexpr long kMostMemoryKb = 1536L * 1024;

// Global because the sanitizer's death callback takes no arguments: keep_input has to find the
// input and target name here.
std::string current_input;
std::string current_target;

// Writes to the working directory, for example fuzz-puzzle-slow.bin. A later find with the same
// target and reason overwrites the earlier one.
void keep_input(const char* why) {
  const std::string name = "fuzz-" + current_target + "-" + why + ".bin";
  std::ofstream(name, std::ios::binary) << current_input;
  std::fprintf(stderr, "torvelo_fuzz: input kept in %s (%zu bytes)\n", name.c_str(), current_input.size());
}

#ifdef TORVELO_FUZZ_DEATH_CALLBACK
void on_death() { keep_input("crash"); }
#endif

// Reads the regular files directly in dir, not those in subfolders. With the error code passed, a
// directory that cannot be opened gives no entries instead of an exception.
std::vector<std::string> load_corpus(const std::filesystem::path& dir) {
  std::vector<std::string> seeds;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());  // the same order everywhere, for the seed
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    seeds.push_back(text.str());
  }
  // mutate indexes seeds without a check, so there must be at least one, even if it is empty.
  if (seeds.empty()) seeds.emplace_back();
  return seeds;
}

// All randomness comes from the one generator, so the same seed, corpus and tokens give the same
// sequence of mutants on the same standard library. Adding, removing or reordering a pick changes
// what an old seed reproduces.
class Mutator {
 public:
  Mutator(std::uint64_t seed, const std::vector<std::string>& tokens) : random_(seed), tokens_(tokens) {}

  std::string mutate(const std::vector<std::string>& seeds) {
    std::string s = seeds[pick(seeds.size())];
    const int rounds = 1 + static_cast<int>(pick(8));
    for (int r = 0; r < rounds; ++r) step(s, seeds);
    if (s.size() > kLargestInput) s.resize(kLargestInput);
    return s;
  }

 private:
  // Uniform over 0 to n - 1. The zero case is caught first because n - 1 would wrap round to the
  // largest size_t.
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  void step(std::string& s, const std::vector<std::string>& seeds) {
    // A brace list, not a string literal: there is no terminator, so sizeof is the exact count and
    // the '\0' in it is a real choice.
    static const char kBytes[] = {'\r', '\n', '#', 'X', '@', '+', '$', '*', '.', '%', ' ', '|', '0', '9', '1', '2',
                                  ':', '\t', '\0', '\x7f', '\x80', '\xff', 'L', 'T'};
    // May equal s.size(), which insert accepts as appending; indexing s needs pick(s.size()) and a
    // non-empty s instead.
    const std::size_t at = pick(s.size() + 1);
    switch (pick(11)) {
      case 0:  // flip a bit
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
        break;
      case 1:  // a byte of the format
        if (!s.empty()) s[pick(s.size())] = kBytes[pick(sizeof kBytes)];
        break;
      case 2:
        s.insert(at, 1, kBytes[pick(sizeof kBytes)]);
        break;
      case 3:  // cut a stretch out
        if (!s.empty()) s.erase(pick(s.size()), 1 + pick(std::min<std::size_t>(s.size(), 64)));
        break;
      case 4:  // a token
        if (!tokens_.empty()) s.insert(at, tokens_[pick(tokens_.size())]);
        break;
      case 5: {  // copy a stretch elsewhere
        if (s.empty()) break;
        const std::size_t from = pick(s.size());
        // The length may run past the end, where substr stops by itself. The piece is a copy, so
        // the insert cannot disturb it.
        const std::string piece = s.substr(from, 1 + pick(128));
        s.insert(pick(s.size() + 1), piece);
        break;
      }
      case 6: {  // splice in a piece of another seed
        const std::string& other = seeds[pick(seeds.size())];
        if (other.empty()) break;
        const std::size_t from = pick(other.size());
        s.insert(at, other.substr(from, 1 + pick(256)));
        break;
      }
      case 7: {  // line ends of another kind
        const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
        const std::string end = ends[pick(4)];
        std::string out;
        // Each '\n' becomes the new end and each '\r' is dropped, so "\r\n" counts as one end:
        // "a\r\nb\rc" with "\n\r" gives "a\n\rbc". Lone '\r' ends vanish, joining their lines.
        for (char ch : s) {
          if (ch == '\n') out += end;
          else if (ch != '\r') out += ch;
        }
        s = out;
        break;
      }
      case 8: {  // something big, now and then: a long run of one byte or a repeated line
        if (pick(16) != 0) break;
        // The bound is drawn first, a power of two from 1 KiB to 1 MiB, then a length up to it, so
        // short runs stay common beside the huge ones.
        const std::size_t length = 1 + pick(std::size_t{1} << (10 + pick(11)));
        if (pick(2) == 0) {
          s.insert(at, length, kBytes[pick(sizeof kBytes)]);
        } else {
          // The substring is empty when it starts at the end of s; the added newline keeps line
          // non-empty, without which the loop below would never finish.
          const std::string line = s.substr(pick(s.size() + 1), 1 + pick(40)) + "\n";
          std::string run;
          while (run.size() < length) run += line;
          s.insert(at, run);
        }
        break;
      }
      case 9:  // a random byte
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
        break;
      default:  // cut the end off
        if (!s.empty()) s.resize(pick(s.size()));
        break;
    }
  }

  std::mt19937_64 random_;
  // Held by reference: the target's token list must outlive the mutator.
  const std::vector<std::string>& tokens_;
};

// The peak of the whole process, which never falls again, not the memory in use now.
long max_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

// Exits with 0 when the time runs out with nothing found, 1 when an input was kept for a broken
// rule, slowness or memory, and 2 for bad arguments.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: torvelo_fuzz puzzle|records|settings CORPUS_DIR SECONDS [SEED]\n");
    return 2;
  }
  const std::string name = argv[1];
  const fuzz::Target* target = nullptr;
  for (const fuzz::Target* t : {&fuzz::puzzle_target(), &fuzz::records_target(), &fuzz::settings_target(),
                                &fuzz::attempt_target()}) {
    if (name == t->name) target = t;
  }
  if (target == nullptr) {
    std::fprintf(stderr, "torvelo_fuzz: no target '%s'\n", name.c_str());
    return 2;
  }
  const double seconds = std::atof(argv[3]);
  const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
  current_target = name;
#ifdef TORVELO_FUZZ_DEATH_CALLBACK
  __sanitizer_set_death_callback(on_death);
#endif

  const std::vector<std::string> seeds = load_corpus(argv[2]);
  target->setup();
  Mutator mutator(seed, target->tokens);
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  long runs = 0;
  std::size_t largest = 0;
  double slowest = 0;
  // The seeds as they are first, then mutants until the time is up.
  for (std::size_t i = 0; i < seeds.size() || elapsed() < seconds; ++i) {
    // Stored before the run, so that a crash inside it still leaves the input for on_death to
    // write.
    current_input = i < seeds.size() ? seeds[i] : mutator.mutate(seeds);
    largest = std::max(largest, current_input.size());
    const auto t0 = std::chrono::steady_clock::now();
    // An empty string means the rules held; otherwise it is the text of the broken one.
    const std::string broken = target->run(current_input);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    slowest = std::max(slowest, took);
    ++runs;
    if (!broken.empty()) {
      std::fprintf(stderr, "torvelo_fuzz %s: rule broken after %ld runs: %s\n", name.c_str(), runs, broken.c_str());
      keep_input("broken");
      return 1;
    }
    if (took > kSlowInputSeconds) {
      std::fprintf(stderr, "torvelo_fuzz %s: one input took %.1f s\n", name.c_str(), took);
      keep_input("slow");
      return 1;
    }
    if (max_rss_kb() > kMostMemoryKb) {
      std::fprintf(stderr, "torvelo_fuzz %s: memory grew past %ld MB\n", name.c_str(), kMostMemoryKb / 1024);
      keep_input("memory");
      return 1;
    }
  }
  std::printf("torvelo_fuzz %s: %ld runs in %.1f s (seed %llu), largest input %zu bytes, slowest %.3f s, peak %ld MB\n",
              name.c_str(), runs, elapsed(), static_cast<unsigned long long>(seed), largest, slowest,
              max_rss_kb() / 1024);
  return 0;
}
