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
  const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
  if (image.rgba.size() < expected) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

Sprite Sprite::from_image(std::string name, Image sheet, int frames) {
  Sprite sprite;
  sprite.name = std::move(name);
  sprite.frames = std::max(1, frames);
  sprite.frame_width = sheet.width / sprite.frames;
  sprite.frame_height = sheet.height;
  sprite.sheet = std::move(sheet);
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
