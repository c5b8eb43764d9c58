/*
 * Moves RGBA pixels between PNG files, Image buffers and Sprite strips. Loading yields four
 * channels a pixel, the layout that Image::at and the bounds scan index by. from_image takes over
 * a sheet and records the visible box of each frame, while blank makes a sprite with a size but
 * neither pixels nor bounds.
 */
#include "runtime/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace rt {

std::optional<Image> load_png(const std::string& path) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // Always ask for four channels so every image in the game has the same layout.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) return std::nullopt;
  if (w <= 0 || h <= 0) {
    stbi_image_free(data);
    return std::nullopt;
  }
  Image image(w, h);
  std::memcpy(image.rgba.data(), data, image.rgba.size());
  stbi_image_free(data);
  return image;
}

bool save_png(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  // Widened before multiplying, so a large image can't overflow int; a buffer shorter than this
  // would be read past its end.
  const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
  if (image.rgba.size() < expected) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

Sprite Sprite::from_image(std::string name, Image sheet, int frames) {
  Sprite sprite;
  sprite.name = std::move(name);
  sprite.frames = std::max(1, frames);
  // Integer division: a sheet 100 wide with 3 frames gives 33 a frame, and the last column is
  // never shown.
  sprite.frame_width = sheet.width / sprite.frames;
  sprite.frame_height = sheet.height;
  sprite.sheet = std::move(sheet);
  const Image& img = sprite.sheet;
  if (img.rgba.size() >= static_cast<std::size_t>(img.width) * img.height * 4) {
    for (int f = 0; f < sprite.frames; ++f) {
      // Starts inside out so the first visible pixel sets all four sides: a lone pixel at (3, 5)
      // ends as 3, 5, 4, 6.
      Sprite::Bounds b{sprite.frame_width, sprite.frame_height, 0, 0};
      for (int y = 0; y < sprite.frame_height; ++y) {
        for (int x = 0; x < sprite.frame_width; ++x) {
          if (img.at(f * sprite.frame_width + x, y)[3] == 0) continue;
          b.x0 = std::min(b.x0, x);
          b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x + 1);
          b.y1 = std::max(b.y1, y + 1);
        }
      }
      // A fully clear frame still gets an entry, which keeps bounds indexed by frame number.
      if (b.x1 <= b.x0) b = Sprite::Bounds{};
      sprite.bounds.push_back(b);
    }
  }
  return sprite;
}

Sprite Sprite::blank(std::string name, int frame_width, int frame_height, int frames) {
  // No pixel storage at all: the sheet stays empty, so drawing it shows nothing.
  Sprite sprite;
  sprite.name = std::move(name);
  sprite.frames = std::max(1, frames);
  sprite.frame_width = std::max(0, frame_width);
  sprite.frame_height = std::max(0, frame_height);
  return sprite;
}

}  // namespace rt
