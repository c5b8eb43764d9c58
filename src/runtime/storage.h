#pragma once
// The game's storage folder. File names are plain names inside the folder; anything
// that could leave it (a separator, "..") is refused.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class Storage {
 public:
  explicit Storage(std::filesystem::path folder = {});

  const std::filesystem::path& folder() const { return folder_; }
  bool exists(const std::string& name) const;
  bool remove(const std::string& name);
  // The lines without their terminators (LF or CR LF); nullopt when unreadable.
  std::optional<std::vector<std::string>> read_lines(const std::string& name) const;
  // Writes a temporary file beside the target, flushes it and renames it over the target:
  // a crash or a full disk leaves the old file whole. False when anything failed.
  bool write_lines(const std::string& name, const std::vector<std::string>& lines);
  // The whole text, for inspection (dumps, tests).
  std::optional<std::string> read_text(const std::string& name) const;

  // Test hook: when set, the write stops after this many bytes of the temporary file,
  // as a crash or a full disk would stop it.
  std::optional<std::size_t> fail_write_after;

  // Called after every change a write or a delete made to the folder: the browser keeps
  // the folder in memory and must copy it to lasting storage then.
  std::function<void()> on_change;

 private:
  std::optional<std::filesystem::path> path_of(const std::string& name) const;
  std::filesystem::path folder_;
};

// Lines of any text stream, terminators (LF, CR LF, none on the last line) removed.
std::vector<std::string> split_lines(const std::string& text);

}  // namespace rt
