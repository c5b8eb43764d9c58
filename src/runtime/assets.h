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

  const std::filesystem::path& folder() const { return folder_; }
  void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
  // The sprite of that name; an empty 32 x 32 stand-in when it is missing, so that a
  // lost image never stops the game.
  const Sprite& sprite(const std::string& name) const;
  bool has(const std::string& name) const { return sprites_.count(name) != 0; }
  void add(Sprite sprite);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, Sprite> sprites_;
  std::vector<std::string> problems_;
  mutable std::map<std::string, Sprite> stand_ins_;
};

// Where the game looks for its assets: beside the executable, then the installed data
// folder. The first that holds the puzzle file wins.
std::vector<std::filesystem::path> asset_candidates(const std::filesystem::path& executable,
                                                    const std::string& app_name);
std::optional<std::filesystem::path> find_assets(const std::vector<std::filesystem::path>& candidates,
                                                 const std::string& marker_file);

}  // namespace rt
