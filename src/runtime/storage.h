#pragma once
// The game's storage folder. File names are plain names inside the folder; anything
// that could leave it (a separator, "..") is refused. A storage without a folder keeps
// its files in memory for the run and writes nothing to disk.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// How much of a file a reader takes: the first max_lines lines, each cut to
// max_line_bytes, and no more than max_scan_bytes looked at in all. The defaults take
// everything.
struct ReadLimits {
  std::size_t max_lines = std::numeric_limits<std::size_t>::max();
  std::size_t max_line_bytes = std::numeric_limits<std::size_t>::max();
  std::size_t max_scan_bytes = std::numeric_limits<std::size_t>::max();
};

// What one write or delete changed, told to a backend that keeps the folder in memory and
// must carry the same change over to lasting storage that other copies of the game share.
struct StorageChange {
  enum class Kind { whole = 0, lines = 1, removed = 2 };  // the page knows them by number
  Kind kind = Kind::whole;
  std::string name;
  std::vector<std::string> lines;              // whole: every line of the new file
  std::map<std::size_t, std::string> changes;  // lines: the lines set, numbered from 0
  std::size_t line_count = 0;                  // lines: how many lines the file has after
  std::string fill;                            // lines: what a line the file lacked becomes
  std::size_t max_line_bytes = std::numeric_limits<std::size_t>::max();  // lines: kept lines are cut to this
};

// A line-wise change applied to the lines a file holds: the count made right with `fill`,
// kept lines cut to max_line_bytes, then the changed lines set.
std::vector<std::string> apply_line_changes(std::vector<std::string> lines, const StorageChange& change);

enum class WriteResult {
  written,
  unreadable,  // the file is there but could not be read: nothing of it was replaced
  failed,      // the new file could not be written: the old one is whole
};

class Storage {
 public:
  // No folder: files live in memory only.
  Storage() = default;
  // An empty path also means no folder.
  explicit Storage(std::filesystem::path folder);

  bool has_folder() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }
  // A file of this name, or changes to it still waiting to be written.
  bool exists(const std::string& name) const;
  // A regular file of this name is in the folder now; waiting changes do not count.
  bool stored(const std::string& name) const;
  bool remove(const std::string& name);

  // The lines without their terminators (LF, CR LF or a lone CR) and without a UTF-8
  // byte-order mark at the start of the file, within the limits;
  // nullopt when the file is missing or unreadable. `cut` tells whether a line was cut
  // short or the scan stopped before the end of the file. Changes that could not be
  // written this run are read as if they had been.
  std::optional<std::vector<std::string>> read_lines(const std::string& name, const ReadLimits& limits = {},
                                                     bool* cut = nullptr) const;
  // The whole text (up to max_bytes), for inspection (dumps, tests).
  std::optional<std::string> read_text(const std::string& name,
                                       std::size_t max_bytes = std::numeric_limits<std::size_t>::max()) const;

  // Replaces the whole file: last writer wins. False when it could not be written (or the
  // file there could not be read, and so is not replaced); the old file stays whole, and
  // the new lines are what this storage reads from then on. Only a regular file, or
  // nothing, is ever replaced, and readers take nothing but regular files.
  bool write_lines(const std::string& name, const std::vector<std::string>& lines);
  // Changes single lines (numbered from 0) of the file as it stands on disk now, under
  // the lock of the folder the file lives in, so that another program rewriting other
  // lines loses nothing. The result has exactly line_count lines: missing ones are
  // `fill`, extra ones go; lines not changed stay as they were (cut to
  // limits.max_line_bytes). A file whose lines to keep lie past limits.max_scan_bytes is
  // unreadable. A change that could not be written is kept and tried again with the next
  // rewrite of the file.
  WriteResult rewrite_lines(const std::string& name, const std::map<std::size_t, std::string>& changes,
                            std::size_t line_count, const std::string& fill, const ReadLimits& limits);
  // True while this storage holds changes to the file that it could not write.
  bool has_pending(const std::string& name) const { return pending_.count(name) != 0; }

  // Test hooks. fail_write_after: the write stops after this many bytes of the
  // temporary file, as a crash or a full disk would stop it. unreadable: these names
  // read as a file that is there but cannot be read. trace: told each step of a
  // rewrite that makes it durable ("sync file", "rename", "sync folder").
  std::optional<std::size_t> fail_write_after;
  std::set<std::string> unreadable;
  std::function<void(std::string_view)> trace;
  // How long a write waits for the folder's lock held by another copy before it gives up
  // (the change is kept and tried again with the next write).
  std::chrono::milliseconds lock_wait{3000};

  // Called after every change a write or a delete made to the folder, with what it
  // changed: the browser keeps the folder in memory and must carry the change over to
  // lasting storage then, leaving the lines another tab wrote as they are there.
  std::function<void(const StorageChange&)> on_change;

 private:
  struct Pending {
    std::optional<std::vector<std::string>> whole;
    std::map<std::size_t, std::string> lines;
    std::size_t line_count = 0;
    std::string fill;
  };

  std::optional<std::filesystem::path> path_of(const std::string& name) const;
  // The folder whose lock a rewrite of the file takes.
  std::filesystem::path lock_folder(const std::string& name) const;
  // `stopped`: the scan limit ended the read before the lines wanted were all seen.
  std::optional<std::vector<std::string>> read_stored(const std::string& name, const ReadLimits& limits,
                                                      bool* cut, bool* stopped = nullptr) const;
  bool commit(const std::vector<std::string>& lines, const StorageChange& change);
  bool commit_file(const std::filesystem::path& link, const std::string& text);

  std::filesystem::path folder_;
  std::map<std::string, std::string> memory_;  // the files of a storage without a folder
  std::map<std::string, Pending> pending_;
};

// Lines of any text, terminators (LF, CR LF, lone CR, none on the last line) and a
// leading UTF-8 byte-order mark removed.
std::vector<std::string> split_lines(std::string_view text, const ReadLimits& limits = {}, bool* cut = nullptr);

// Where a rewrite of `path` must land: the file at the end of its chain of symbolic
// links (the path itself when it is not a link).
std::filesystem::path resolve_links(const std::filesystem::path& path);

}  // namespace rt
