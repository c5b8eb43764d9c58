#include "runtime/storage.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace rt {

Storage::Storage(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> Storage::path_of(const std::string& name) const {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos) {
    return std::nullopt;
  }
  return folder_ / name;
}

bool Storage::exists(const std::string& name) const {
  auto p = path_of(name);
  std::error_code ec;
  return p && std::filesystem::is_regular_file(*p, ec);
}

bool Storage::remove(const std::string& name) {
  auto p = path_of(name);
  std::error_code ec;
  const bool removed = p && std::filesystem::remove(*p, ec);
  if (removed && on_change) on_change();
  return removed;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> Storage::read_text(const std::string& name) const {
  auto p = path_of(name);
  if (!p) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::vector<std::string>> Storage::read_lines(const std::string& name) const {
  auto text = read_text(name);
  if (!text) return std::nullopt;
  return split_lines(*text);
}

bool Storage::write_lines(const std::string& name, const std::vector<std::string>& lines) {
  auto target = path_of(name);
  if (!target) return false;
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  std::filesystem::path temp = *target;
  temp += ".tmp";
  bool ok = true;
  {
    std::FILE* f = std::fopen(temp.string().c_str(), "wb");
    if (!f) return false;
    std::size_t length = text.size();
    if (fail_write_after && *fail_write_after < length) {
      length = *fail_write_after;
      ok = false;
    }
    if (std::fwrite(text.data(), 1, length, f) != length) ok = false;
    if (std::fflush(f) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
  }
  std::error_code ec;
  if (!ok) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, *target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (on_change) on_change();
  return true;
}

}  // namespace rt
