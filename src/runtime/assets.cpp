#include "runtime/assets.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace rt {

Assets Assets::load(const std::filesystem::path& folder) {
  Assets assets = list(folder);
  assets.read_all();
  return assets;
}

namespace {

// The next whitespace-separated word of `line` from `at`, empty when none is left.
std::string next_word(const std::string& line, std::size_t& at) {
  while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  const std::size_t from = at;
  while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  return line.substr(from, at - from);
}

// A frame count as the list gives it: its leading digits, 1 when it has none, is below 1
// or is past what an int holds.
int frame_count(const std::string& word) {
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(word.c_str(), &end, 10);
  if (end == word.c_str() || errno == ERANGE || n < 1 || n > INT_MAX) return 1;
  return static_cast<int>(n);
}

}  // namespace

// Read through C's files: the web build then carries no stream library for one list.
Assets Assets::list(const std::filesystem::path& folder) {
  Assets assets;
  assets.folder_ = folder;
  std::FILE* list = std::fopen((folder / "images" / "sprites.txt").string().c_str(), "rb");
  if (!list) {
    assets.problems_.push_back("no images/sprites.txt in " + folder.string());
    return assets;
  }
  std::string line;
  char chunk[256];
  bool more = true;
  while (more) {
    line.clear();
    // A line of any length, in pieces.
    while ((more = std::fgets(chunk, sizeof chunk, list) != nullptr)) {
      line += chunk;
      if (!line.empty() && line.back() == '\n') break;
    }
    if (line.empty()) continue;
    std::size_t at = 0;
    const std::string name = next_word(line, at);
    if (name.empty() || name[0] == '#') continue;
    const std::string frames_word = next_word(line, at);
    const int frames = frames_word.empty() ? 1 : frame_count(frames_word);
    // Listed twice, an image is read once, as its last line says.
    if (assets.unread_.count(name) == 0) assets.listed_.push_back(name);
    assets.unread_[name] = frames;
  }
  std::fclose(list);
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
