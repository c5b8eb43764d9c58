// torvelo-art: the game's images, made from text pixel maps.
//
// Every image lives in tools/art/sources as a readable text file; this tool
// turns them into the PNG strips under assets/images and proves that the
// committed PNGs still match their sources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// A finished image: frames of frame_w x frame_h laid side by side.
struct Picture {
  std::string name;
  int frame_w = 0;
  int frame_h = 0;
  int frames = 1;
  std::vector<Rgba> pixels;  // (frame_w * frames) x frame_h, row-major

  int width() const { return frame_w * frames; }
  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width() + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width() + x]; }
};

// A fault in a source, with "file:line: " in front of the message.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Palette = std::map<std::string, Rgba>;

// "rrggbb" or "rrggbbaa" (hex), a palette name, or either followed by
// "/ALPHA" (0..255) to override the alpha. Throws std::invalid_argument.
Rgba parse_colour(const std::string& text, const Palette& names);

// Reads palette.txt and every other *.txt of the folder, in name order, and
// renders them. Throws SourceError on the first fault.
std::vector<Picture> load_sources(const std::filesystem::path& dir);

// The text of sprites.txt: "NAME FRAMES" per image, in name order.
std::string sprite_list(const std::vector<Picture>& pictures);

// The commands. Each returns the process exit code and writes its messages
// to log: 0 success, 1 mismatch (check), 2 unusable input.
int build(const std::filesystem::path& sources, const std::filesystem::path& out, std::ostream& log);
int check(const std::filesystem::path& sources, const std::filesystem::path& out, std::ostream& log);
// All images on one sheet over the game's background colour, for looking.
int contact_sheet(const std::filesystem::path& sources, const std::filesystem::path& png, int zoom,
                  std::ostream& log);

}  // namespace art
