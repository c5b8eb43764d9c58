#pragma once
// Files that change often and must never hold up a frame. The frame hands over the newest
// lines of a file and goes on at once; with a thread, the writer's own thread writes them
// through a storage of its own on the same folder, as safely as every write of a storage
// (a temporary file, flushed to the disk, renamed over the old one). Lines handed over
// while a write is under way replace any still waiting for the same file, so the thread
// writes the newest and is never more than one write behind. Without a thread (none asked
// for, or a storage without a folder) every change is written at once through the storage
// given, which also tells the change to whoever listens to it.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/storage.h"

namespace rt {

class FileWriter {
 public:
  FileWriter(Storage& storage, bool threaded);
  // Writes whatever waits, then ends the thread.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // The file's whole new text, as lines.
  void put(const std::string& name, std::vector<std::string> lines);
  void remove(const std::string& name);
  // Returns once every change handed over before it has been written (or has failed).
  void flush();
  // The file as it will be once the changes handed over are written: what waits, else
  // what the folder holds. nullopt when it is, or will be, missing or unreadable.
  std::optional<std::vector<std::string>> read_lines(const std::string& name, const ReadLimits& limits = {}) const;

  bool threaded() const { return threaded_; }
  // Changes written so far, failed ones included (for tests and the bench).
  std::uint64_t written() const;

 private:
  using Change = std::optional<std::vector<std::string>>;  // nullopt: the file goes
  void hand_over(const std::string& name, Change change);
  static void apply(Storage& storage, const std::string& name, const Change& change);
  void run();

  Storage& storage_;
  const bool threaded_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work waits, or the end
  std::condition_variable done_;  // a batch was written
  std::map<std::string, Change> waiting_;
  std::map<std::string, Change> writing_;  // taken by the thread, not yet written
  std::uint64_t written_ = 0;
  bool stop_ = false;
  std::thread thread_;  // started with the first change
};

}  // namespace rt
