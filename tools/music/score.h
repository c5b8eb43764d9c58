// torvelo-music: the game's music, made from text scores.
//
// Every track lives in tools/music/scores as a readable text file (instruments,
// patterns as rows of notes and effects, the order list); this tool turns each into a
// 4-channel tracker module under assets/music and proves that the committed modules
// still match their scores.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace music {

constexpr int kChannels = 4;
constexpr int kRows = 64;
constexpr int kSampleSlots = 31;

// A fault in a score, with "file:line: " in front of the message.
class ScoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { Pulse, Triangle, Saw, Noise, Kick };

// An instrument: a short waveform the tool computes. Tones are one looped cycle;
// noise and kick are one-shot hits that fade out.
struct Instrument {
  int slot = 0;  // 1..31
  std::string name;
  Wave wave = Wave::Pulse;
  int cycle = 32;     // samples per cycle of a tone (even, 2..512)
  int duty = 50;      // pulse width in percent of the cycle (1..99)
  int length = 0;     // samples of a one-shot hit (noise, kick)
  int decay = 0;      // samples in which a hit falls to 1/e; 0 never falls
  int hold = 1;       // noise: each random value is held this many samples (darker)
  int amplitude = 100;  // percent of full scale the wave reaches
  int volume = 64;    // the module's default volume, 0..64
  int seed = 1;       // noise source
};

struct Cell {
  int note = -1;        // 0 = C-1 .. 35 = B-3; -1 none
  int instrument = 0;   // 0 none
  int effect = 0;       // 0..15
  int param = 0;        // 0..255
};

using Row = std::array<Cell, kChannels>;
using Pattern = std::array<Row, kRows>;

struct Score {
  std::string title;
  int speed = 6;    // ticks per row
  int tempo = 125;  // beats per minute in the tracker's sense
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<int> order;
};

// Reads a score; throws ScoreError naming the file and line on any fault.
Score parse_score(const std::string& text, const std::string& file_name);
Score load_score(const std::filesystem::path& path);

// The samples an instrument plays, 8-bit signed.
std::vector<std::int8_t> render_wave(const Instrument& instrument);

// The whole module file: title, 31 sample headers, order list, "M.K.", patterns, samples.
std::vector<std::uint8_t> write_module(const Score& score);

// The commands of the tool; each returns the process exit code.
int build(const std::filesystem::path& scores, const std::filesystem::path& out, std::ostream& log);
int check(const std::filesystem::path& scores, const std::filesystem::path& out, std::ostream& log);

}  // namespace music
