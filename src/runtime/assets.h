#pragma once
// The images the game ships, found by name, and the folder they come from.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/image.h"

namespace rt {

class Assets {
 public:
  Assets() = default;
  // Reads images/sprites.txt ("NAME FRAMES" per line) and each images/NAME.png.
  // An image that cannot be read is left out and named in problems().
  static Assets load(const std::filesystem::path& folder);
  // Reads images/sprites.txt only: each image is read the first time it is asked for
  // (sprite(), has()) or by read_all(), so a start pays only for what it shows. Asked
  // for, a listed image is exactly what load() would have made of it.
  static Assets list(const std::filesystem::path& folder);
  // Reads every listed image not read yet. Reading changes no image already handed out,
  // but Assets is not for two threads at once.
  void read_all() const;

  const std::filesystem::path& folder() const { return folder_; }
  void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
  // The sprite of that name; an empty 32 x 32 stand-in when it is missing, so that a
  // lost image never stops the game.
  const Sprite& sprite(const std::string& name) const;
  bool has(const std::string& name) const;
  void add(Sprite sprite);
  // The images that could not be read, among those read so far.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  // Reads the listed image `name` if it is still unread.
  void read(const std::string& name) const;

  std::filesystem::path folder_;
  mutable std::map<std::string, Sprite> sprites_;
  mutable std::map<std::string, int> unread_;  // listed and not read yet: name -> frames
  std::vector<std::string> listed_;              // in the list's order
  mutable std::vector<std::string> problems_;
  mutable std::map<std::string, Sprite> stand_ins_;
};

// Where the game looks for its assets: beside the executable, then the installed data
// folder. The first that holds the puzzle file wins.
std::vector<std::filesystem::path> asset_candidates(const std::filesystem::path& executable,
                                                    const std::string& app_name);
std::optional<std::filesystem::path> find_assets(const std::vector<std::filesystem::path>& candidates,
                                                 const std::string& marker_file);

}  // namespace rt
