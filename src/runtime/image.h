#pragma once
// Images and sprite strips: RGBA pixels, frames laid side by side.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
constexpr Rgb kWhite = 0xFFFFFF;

// Packed RGBA8 in memory order R, G, B, A.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* at(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

std::optional<Image> load_png(const std::string& path);
bool save_png(const std::string& path, const Image& image);

// An image cut into equal frames from left to right.
struct Sprite {
  std::string name;
  Image sheet;
  int frame_width = 0;
  int frame_height = 0;
  int frames = 1;
  // Per frame, the box of its pixels that are not fully clear (x0, y0 inclusive; x1, y1
  // exclusive; empty when x1 <= x0). Drawing skips the clear margins and clear frames.
  // Left empty for a sprite put together by hand: then every frame counts as full.
  struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::vector<Bounds> bounds;

  static Sprite from_image(std::string name, Image sheet, int frames);
  // A sprite of the given size with no pixels set: used where only the box matters.
  static Sprite blank(std::string name, int frame_width, int frame_height, int frames = 1);
};

}  // namespace rt
