/*
 * Keeps whole-file changes by name and applies them at once, at a flush, or on a background
 * thread. Both put and remove pass through hand_over, which applies the change directly or stores
 * it in waiting_. The thread moves waiting_ into writing_, writes with the mutex released, then
 * wakes flush. Reads look through both maps before asking the storage.
 */
#include "runtime/file_writer.h"

namespace rt {
namespace {

// Lines still in memory have not passed through a limited read, so the limits are applied here:
// with max_lines 2, five lines become the first two.
std::vector<std::string> within(std::vector<std::string> lines, const ReadLimits& limits) {
  if (lines.size() > limits.max_lines) lines.resize(limits.max_lines);
  for (auto& line : lines) {
    if (line.size() > limits.max_line_bytes) line.resize(limits.max_line_bytes);
  }
  return lines;
}

}  // namespace

FileWriter::FileWriter(Storage& storage, FileWrites when)
    : storage_(storage), when_(storage.has_folder() ? when : FileWrites::at_once) {}

FileWriter::~FileWriter() {
  if (when_ == FileWrites::at_flush) write_waiting();
  if (!thread_.joinable()) return;
  {
    // Set under the mutex, or the thread could test its condition, miss the change and sleep
    // through the notify.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void FileWriter::put(const std::string& name, std::vector<std::string> lines) { hand_over(name, std::move(lines)); }

void FileWriter::remove(const std::string& name) { hand_over(name, std::nullopt); }

void FileWriter::apply(Storage& storage, const std::string& name, const Change& change) {
  if (change) {
    storage.write_lines(name, *change);
  } else {
    storage.remove(name);
  }
}

void FileWriter::hand_over(const std::string& name, Change change) {
  if (when_ == FileWrites::at_once) {
    apply(storage_, name, change);
    std::lock_guard lock(mutex_);
    ++written_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // A put followed by a remove of the same name before any write leaves only the removal, and
    // written_ counts one.
    waiting_[name] = std::move(change);
    if (when_ == FileWrites::on_thread && !thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  if (when_ == FileWrites::on_thread) wake_.notify_one();
}

void FileWriter::write_waiting() {
  std::map<std::string, Change> changes;
  {
    std::lock_guard lock(mutex_);
    changes.swap(waiting_);
  }
  for (const auto& [name, change] : changes) apply(storage_, name, change);
  std::lock_guard lock(mutex_);
  written_ += changes.size();
}

void FileWriter::run() {
  // A storage of the thread's own: nothing of it is shared with the frame's.
  Storage own(storage_.folder());
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and everything is written
    writing_ = std::move(waiting_);
    // A moved-from map has unspecified contents, so it is emptied explicitly before the next wait
    // tests it.
    waiting_.clear();
    lock.unlock();
    for (const auto& [name, change] : writing_) apply(own, name, change);
    lock.lock();
    written_ += writing_.size();
    writing_.clear();
    done_.notify_all();
  }
}

void FileWriter::flush() {
  if (when_ == FileWrites::at_flush) write_waiting();
  if (when_ != FileWrites::on_thread) return;
  std::unique_lock lock(mutex_);
  // An empty waiting_ is not enough: the thread empties it before writing the batch.
  done_.wait(lock, [this] { return waiting_.empty() && writing_.empty(); });
}

std::optional<std::vector<std::string>> FileWriter::read_lines(const std::string& name,
                                                               const ReadLimits& limits) const {
  {
    std::lock_guard lock(mutex_);
    // The order matters: a name in both maps has its newer change in waiting_.
    for (const auto* changes : {&waiting_, &writing_}) {
      if (const auto it = changes->find(name); it != changes->end()) {
        if (!it->second) return std::nullopt;
        return within(*it->second, limits);
      }
    }
  }
  return storage_.read_lines(name, limits);
}

std::uint64_t FileWriter::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

}  // namespace rt
