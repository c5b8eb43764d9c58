#include "runtime/assets.h"

#include <fstream>
#include <sstream>

namespace rt {

Assets Assets::load(const std::filesystem::path& folder) {
  Assets assets = list(folder);
  assets.read_all();
  return assets;
}

Assets Assets::list(const std::filesystem::path& folder) {
  Assets assets;
  assets.folder_ = folder;
  std::ifstream list(folder / "images" / "sprites.txt");
  if (!list) {
    assets.problems_.push_back("no images/sprites.txt in " + folder.string());
    return assets;
  }
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream words(line);
    std::string name;
    int frames = 1;
    if (!(words >> name) || name[0] == '#') continue;
    if (!(words >> frames) || frames < 1) frames = 1;
    // Listed twice, an image is read once, as its last line says.
    if (assets.unread_.count(name) == 0) assets.listed_.push_back(name);
    assets.unread_[name] = frames;
  }
  return assets;
}

void Assets::read(const std::string& name) const {
  auto it = unread_.find(name);
  if (it == unread_.end()) return;
  const int frames = it->second;
  unread_.erase(it);
  auto image = load_png((folder_ / "images" / (name + ".png")).string());
  if (!image) {
    problems_.push_back("cannot read images/" + name + ".png");
    return;
  }
  sprites_[name] = Sprite::from_image(name, std::move(*image), frames);
}

void Assets::read_all() const {
  for (const auto& name : listed_) read(name);
}

void Assets::add(Sprite sprite) {
  std::string name = sprite.name;
  unread_.erase(name);
  sprites_[name] = std::move(sprite);
}

bool Assets::has(const std::string& name) const {
  read(name);
  return sprites_.count(name) != 0;
}

const Sprite& Assets::sprite(const std::string& name) const {
  read(name);
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  auto stand_in = stand_ins_.find(name);
  if (stand_in == stand_ins_.end()) {
    stand_in = stand_ins_.emplace(name, Sprite::blank(name, 32, 32)).first;
  }
  return stand_in->second;
}

std::vector<std::filesystem::path> asset_candidates(const std::filesystem::path& executable,
                                                    const std::string& app_name) {
  std::error_code ec;
  auto exe = std::filesystem::weakly_canonical(executable, ec);
  if (ec) exe = executable;
  auto dir = exe.parent_path();
  return {dir / "assets", dir.parent_path() / "share" / app_name / "assets"};
}

std::optional<std::filesystem::path> find_assets(const std::vector<std::filesystem::path>& candidates,
                                                 const std::string& marker_file) {
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c / marker_file, ec)) return c;
  }
  return std::nullopt;
}

}  // namespace rt
