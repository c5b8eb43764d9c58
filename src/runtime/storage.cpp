#include "runtime/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace rt {
namespace {

// Splits text into lines as it streams past, keeping only what the limits let through,
// so that a file of any size is read in bounded memory.
class LineCollector {
 public:
  explicit LineCollector(const ReadLimits& limits) : limits_(limits) {}

  // False once no more input is wanted.
  bool feed(const char* p, std::size_t n) {
    if (limits_.max_lines == 0) done_ = true;
    if (done_) return false;
    const std::size_t room = limits_.max_scan_bytes - scanned_;
    const bool last = n > room;
    n = std::min(n, room);
    if (scanned_ == 0 && n >= 3 && std::string_view(p, 3) == "\xEF\xBB\xBF") {
      // The mark some editors put before a UTF-8 text is no part of its first line.
      p += 3;
      n -= 3;
      scanned_ = 3;
    }
    scanned_ += n;
    const char* end = p + n;
    while (p < end) {
      if (after_cr_) {
        after_cr_ = false;
        if (*p == '\n') {
          ++p;
          continue;
        }
      }
      const char* stop = std::find_if(p, end, [](char ch) { return ch == '\n' || ch == '\r'; });
      take(p, static_cast<std::size_t>(stop - p));
      if (stop == end) break;
      after_cr_ = *stop == '\r';
      end_line();
      p = stop + 1;
      if (lines_.size() >= limits_.max_lines) {
        // More follows; a reader that wanted only these lines has not cut anything.
        done_ = true;
        return false;
      }
    }
    if (last) {
      // The scan stops here, wherever the line stands: the rest of the file is unread.
      cut_ = true;
      stopped_ = true;
      done_ = true;
    }
    return !done_;
  }

  std::vector<std::string> finish(bool* cut) {
    if (open_ && lines_.size() < limits_.max_lines) end_line();
    if (cut) *cut = cut_;
    return std::move(lines_);
  }
  // True when the scan limit ended the read before the lines wanted were all seen.
  bool stopped() const { return stopped_; }

 private:
  void take(const char* p, std::size_t n) {
    if (n == 0) return;
    open_ = true;
    const std::size_t room = limits_.max_line_bytes - std::min(limits_.max_line_bytes, line_.size());
    if (n > room) cut_ = true;
    line_.append(p, std::min(n, room));
  }
  void end_line() {
    lines_.push_back(std::move(line_));
    line_.clear();
    open_ = false;
  }

  ReadLimits limits_;
  std::vector<std::string> lines_;
  std::string line_;
  std::size_t scanned_ = 0;
  bool open_ = false;
  bool after_cr_ = false;
  bool cut_ = false;
  bool stopped_ = false;
  bool done_ = false;
};

StorageChange plain_change(StorageChange::Kind kind, const std::string& name, const std::vector<std::string>& lines) {
  StorageChange change;
  change.kind = kind;
  change.name = name;
  change.lines = lines;
  return change;
}

ReadLimits capped(ReadLimits limits, std::size_t lines) {
  limits.max_lines = std::min(limits.max_lines, lines);
  return limits;
}

// Cuts lines kept in memory (pending changes) to what a reader with these limits sees.
void apply_limits(std::vector<std::string>& lines, const ReadLimits& limits, bool* cut) {
  if (lines.size() > limits.max_lines) lines.resize(limits.max_lines);
  for (auto& line : lines) {
    if (line.size() > limits.max_line_bytes) {
      line.resize(limits.max_line_bytes);
      if (cut) *cut = true;
    }
  }
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// The storage folder locked against other copies of the game for as long as this lives.
// Advisory: every writer of this code takes it around a rewrite and nothing else.
// A copy that holds the lock longer than `wait` (stopped in a debugger or by the shell,
// or a lock taken by hand) does not stop this one: the rewrite is given up and tried again
// with the next change.
class FolderLock {
 public:
  FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: go on without
      if (std::chrono::steady_clock::now() >= give_up) {
        held_elsewhere_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // True when another holder kept the lock for the whole wait.
  bool held_elsewhere() const { return held_elsewhere_; }

 private:
  int fd_ = -1;
  bool held_elsewhere_ = false;
};

// Opens a regular file for reading, or nothing: a pipe or a device in the file's place
// would block the game or never end.
std::FILE* open_regular(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // It may have been swapped for something else since the look above.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

std::string temp_prefix(const std::filesystem::path& target) { return "." + target.filename().string() + ".tmp-"; }

std::string temp_name(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char tail[64];
  std::snprintf(tail, sizeof tail, "%ld-%u-%016llx", static_cast<long>(::getpid()), counter++,
                static_cast<unsigned long long>(random()));
  return temp_prefix(target) + tail;
}

// Temporary files left by a copy of the game that was killed mid-write. Called under the
// folder's lock, when no other rewrite of this target can be under way.
void remove_stale_temps(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  const std::string prefix = temp_prefix(target);
  std::error_code ec;
  fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const auto type = it->symlink_status(ec).type();
    // A link is removed as a link: nothing it points at is touched.
    if (type == fs::file_type::regular || type == fs::file_type::symlink) ::unlink(it->path().c_str());
  }
}

bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text, const ReadLimits& limits, bool* cut) {
  LineCollector lines(limits);
  lines.feed(text.data(), text.size());
  return lines.finish(cut);
}

std::filesystem::path resolve_links(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::path p = path;
  // A loop of links ends after as many hops as the system itself would follow.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return p;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p;
}

std::vector<std::string> apply_line_changes(std::vector<std::string> lines, const StorageChange& change) {
  lines.resize(change.line_count, change.fill);
  for (auto& line : lines) {
    if (line.size() > change.max_line_bytes) line.resize(change.max_line_bytes);
  }
  for (const auto& [i, text] : change.changes) {
    if (i < change.line_count) lines[i] = text;
  }
  return lines;
}

Storage::Storage(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> Storage::path_of(const std::string& name) const {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos) {
    return std::nullopt;
  }
  return folder_ / name;
}

bool Storage::stored(const std::string& name) const {
  auto p = path_of(name);
  if (!p) return false;
  if (!has_folder()) return memory_.count(name) != 0;
  std::error_code ec;
  return std::filesystem::is_regular_file(*p, ec);
}

bool Storage::exists(const std::string& name) const {
  return stored(name) || (path_of(name) && has_pending(name));
}

bool Storage::remove(const std::string& name) {
  auto p = path_of(name);
  if (!p) return false;
  pending_.erase(name);
  bool removed = false;
  if (!has_folder()) {
    removed = memory_.erase(name) != 0;
  } else {
    std::error_code ec;
    removed = std::filesystem::remove(*p, ec);
  }
  if (removed && on_change) on_change(plain_change(StorageChange::Kind::removed, name, {}));
  return removed;
}

std::optional<std::string> Storage::read_text(const std::string& name, std::size_t max_bytes) const {
  auto p = path_of(name);
  if (!p || unreadable.count(name)) return std::nullopt;
  if (!has_folder()) {
    auto it = memory_.find(name);
    if (it == memory_.end()) return std::nullopt;
    return it->second.substr(0, max_bytes);
  }
  std::FILE* f = open_regular(*p);
  if (!f) return std::nullopt;
  std::string text;
  std::array<char, 65536> buffer;
  bool ok = true;
  while (text.size() < max_bytes) {
    const std::size_t want = std::min(buffer.size(), max_bytes - text.size());
    const std::size_t got = std::fread(buffer.data(), 1, want, f);
    text.append(buffer.data(), got);
    if (got < want) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<std::vector<std::string>> Storage::read_stored(const std::string& name, const ReadLimits& limits,
                                                             bool* cut, bool* stopped) const {
  if (stopped) *stopped = false;
  auto p = path_of(name);
  if (!p || unreadable.count(name)) return std::nullopt;
  if (!has_folder()) {
    auto it = memory_.find(name);
    if (it == memory_.end()) return std::nullopt;
    return split_lines(it->second, limits, cut);
  }
  std::FILE* f = open_regular(*p);
  if (!f) return std::nullopt;
  LineCollector lines(limits);
  std::array<char, 65536> buffer;
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
    if (got > 0 && !lines.feed(buffer.data(), got)) break;
    if (got < buffer.size()) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) return std::nullopt;
  if (stopped) *stopped = lines.stopped();
  return lines.finish(cut);
}

std::optional<std::vector<std::string>> Storage::read_lines(const std::string& name, const ReadLimits& limits,
                                                            bool* cut) const {
  if (cut) *cut = false;
  auto it = pending_.find(name);
  if (it == pending_.end()) return read_stored(name, limits, cut);
  const Pending& pending = it->second;
  std::vector<std::string> lines;
  if (pending.whole) {
    lines = *pending.whole;
  } else {
    auto on_disk = read_stored(name, capped(limits, pending.line_count), cut);
    if (!on_disk && stored(name)) return std::nullopt;
    if (on_disk) lines = std::move(*on_disk);
    lines.resize(pending.line_count, pending.fill);
    for (const auto& [i, text] : pending.lines) {
      if (i < lines.size()) lines[i] = text;
    }
  }
  apply_limits(lines, limits, cut);
  return lines;
}

std::filesystem::path Storage::lock_folder(const std::string& name) const {
  // The folder where the file really lives: a copy of the game reaching it through a link
  // from a folder of its own takes the same lock as the copies that keep it there.
  const std::filesystem::path parent = resolve_links(*path_of(name)).parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

bool Storage::write_lines(const std::string& name, const std::vector<std::string>& lines) {
  if (!path_of(name)) return false;
  // Last writer wins, but one at a time: a rewrite clears the temporaries of writers
  // that died, which is only safe while no other writer is under way.
  std::optional<FolderLock> lock;
  if (has_folder()) lock.emplace(lock_folder(name), lock_wait);
  // Even a whole new file never takes the place of one that could not be read: what it
  // holds would be gone without ever having been seen.
  const bool blocked =
      (lock && lock->held_elsewhere()) || (stored(name) && !read_stored(name, {0, 0, 0}, nullptr));
  if (!blocked && commit(lines, plain_change(StorageChange::Kind::whole, name, lines))) {
    pending_.erase(name);
    return true;
  }
  pending_[name] = Pending{lines, {}, 0, {}};
  return false;
}

WriteResult Storage::rewrite_lines(const std::string& name, const std::map<std::size_t, std::string>& changes,
                                   std::size_t line_count, const std::string& fill, const ReadLimits& limits) {
  auto p = path_of(name);
  if (!p) return WriteResult::failed;
  Pending& pending = pending_[name];
  if (!pending.whole) {
    for (const auto& [i, text] : changes) pending.lines[i] = text;
    pending.line_count = line_count;
    pending.fill = fill;
  } else {
    pending.whole->resize(line_count, fill);
    for (const auto& [i, text] : changes) {
      if (i < line_count) (*pending.whole)[i] = text;
    }
  }

  std::optional<FolderLock> lock;
  if (has_folder()) lock.emplace(lock_folder(name), lock_wait);
  if (lock && lock->held_elsewhere()) return WriteResult::failed;
  StorageChange change;
  change.name = name;
  std::vector<std::string> lines;
  if (pending.whole) {
    lines = *pending.whole;
    change.lines = lines;
  } else {
    if (stored(name)) {
      bool stopped = false;
      auto on_disk = read_stored(name, capped(limits, line_count), nullptr, &stopped);
      // Whatever the file holds, it was not read (or not as far as the lines to keep):
      // writing now would replace it with lines that never came from it.
      if (!on_disk || stopped) return WriteResult::unreadable;
      lines = std::move(*on_disk);
    }
    change.kind = StorageChange::Kind::lines;
    change.changes = pending.lines;
    change.line_count = line_count;
    change.fill = fill;
    change.max_line_bytes = limits.max_line_bytes;
    lines = apply_line_changes(std::move(lines), change);
  }
  if (!commit(lines, change)) return WriteResult::failed;
  pending_.erase(name);
  return WriteResult::written;
}

bool Storage::commit(const std::vector<std::string>& lines, const StorageChange& change) {
  const std::string& name = change.name;
  std::string text = joined(lines);
  bool ok = false;
  if (!has_folder()) {
    ok = !(fail_write_after && *fail_write_after < text.size());
    if (ok) memory_[name] = std::move(text);
  } else {
    ok = commit_file(*path_of(name), text);
  }
  if (ok && on_change) on_change(change);
  return ok;
}

bool Storage::commit_file(const std::filesystem::path& link, const std::string& text) {
  // A records file kept elsewhere through a link is rewritten where it lives; the link
  // stays a link.
  const std::filesystem::path target = resolve_links(link);
  const std::filesystem::path folder = target.parent_path();
  // Only a file, or nothing yet, is replaced: never a pipe, a device, a folder, or a link
  // still left at the end of a loop of links.
  struct stat there {};
  if (::lstat(target.c_str(), &there) == 0 ? !S_ISREG(there.st_mode) : errno != ENOENT) return false;
  remove_stale_temps(target);

  // A name of its own for every rewrite, made here and now: never a file that someone
  // else is writing, never through a link left where a temporary once was.
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = folder / temp_name(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  struct stat old {};
  // The old file's permissions, but always readable and writable by its owner: the game
  // must be able to read back what it wrote.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, (old.st_mode & 07777) | S_IRUSR | S_IWUSR);

  std::size_t length = text.size();
  bool ok = true;
  if (fail_write_after && *fail_write_after < length) {
    length = *fail_write_after;
    ok = false;
  }
  if (!write_all(fd, text.data(), length)) ok = false;
  // Flushed to the disk before it takes the old file's place: a power cut after the
  // rename must not find an empty file there.
  if (ok) {
    ok = ::fsync(fd) == 0;
    if (trace) trace("sync file");
  }
  if (::close(fd) != 0) ok = false;
  if (ok) {
    ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (ok && trace) trace("rename");
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself lives in the folder.
  sync_folder(folder);
  if (trace) trace("sync folder");
  return true;
}

}  // namespace rt
