// torvelo-music build|check|render|info: see docs/music.md.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/module_player.h"
#include "score.h"

namespace {

// A track by name (assets/music/NAME.mod, from here or beside the tool) or a path.
std::filesystem::path find_module(const std::string& name, const char* argv0) {
  // An existing path wins over a track name. The last candidate is returned untested, so a failed
  // load names that path in its message.
  if (std::filesystem::is_regular_file(name)) return name;
  const std::string file = "assets/music/" + name + ".mod";
  if (std::filesystem::is_regular_file(file)) return file;
  return std::filesystem::path(argv0).parent_path() / file;
}

// Returns null after printing the reason, so callers only have to stop with exit code 1.
std::unique_ptr<rt::ModulePlayer> open(const std::string& name, const char* argv0) {
  const auto path = find_module(name, argv0);
  std::string error;
  auto player = rt::ModulePlayer::load(rt::read_file_bytes(path), &error);
  if (!player) std::cerr << path.string() << ": " << error << "\n";
  return player;
}

// Writes the lowest byte first whatever the machine's own byte order, as WAV requires.
void put32(std::ofstream& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::ofstream& o, std::uint16_t v) {
  o.put(static_cast<char>(v & 0xFF));
  o.put(static_cast<char>(v >> 8));
}

int render(const std::string& name, const std::string& out, double seconds, const char* argv0) {
  auto player = open(name, argv0);
  if (!player) return 1;
  // Covers both a length left out and one that atof cannot read, since each arrives as 0.
  if (seconds <= 0) seconds = player->duration_seconds();
  const auto frames = static_cast<std::uint32_t>(seconds * rt::kMixRate);
  std::vector<float> mix(2 * static_cast<std::size_t>(frames));
  player->render(mix.data(), frames);
  std::ofstream o(out, std::ios::binary);
  // Four bytes per frame: two channels of 16 bits.
  const std::uint32_t data = frames * 4;
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, then the samples.
  put32(o, 36 + data);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  // Format 1 is plain PCM. Then follow the channels, sample rate, bytes per second, bytes per
  // frame and bits per sample.
  put16(o, 1);
  put16(o, 2);
  put32(o, rt::kMixRate);
  put32(o, rt::kMixRate * 4);
  put16(o, 4);
  put16(o, 16);
  o.write("data", 4);
  put32(o, data);
  for (float v : mix) {
    // Clamped before scaling, because a louder mix would not fit 16 bits and would wrap round to
    // the opposite sign.
    const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    put16(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
  }
  // Stream errors persist, so this one test also catches a file that could not be opened.
  if (!o) {
    std::cerr << out << ": cannot be written\n";
    return 1;
  }
  std::cout << "wrote " << out << " (" << seconds << " s of " << name << ")\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "build") return music::build(argv[2], argv[3], std::cout);
  if (argc == 4 && command == "check") return music::check(argv[2], argv[3], std::cerr);
  if ((argc == 4 || argc == 5) && command == "render") {
    return render(argv[2], argv[3], argc == 5 ? std::atof(argv[4]) : 0.0, argv[0]);
  }
  if (argc == 3 && command == "info") {
    auto player = open(argv[2], argv[0]);
    if (!player) return 1;
    std::cout << argv[2] << ": " << player->duration_seconds() << " s before it loops\n";
    return 0;
  }
  std::cerr << "usage: torvelo-music build SCORES_DIR OUT_DIR\n"
               "       torvelo-music check SCORES_DIR OUT_DIR\n"
               "       torvelo-music render NAME OUT.wav [SECONDS]   (one pass when left out)\n"
               "       torvelo-music info NAME\n";
  return 2;
}
