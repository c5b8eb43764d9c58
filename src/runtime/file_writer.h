#pragma once
// Files that change often and must never hold up a frame. The frame hands over the newest
// lines of a file and goes on at once. On a thread, the writer's own thread writes them
// through a storage of its own on the same folder, as safely as every write of a storage
// (a temporary file, flushed to the disk, renamed over the old one); lines handed over
// while a write is under way replace any still waiting for the same file, so the thread
// writes the newest and is never more than one write behind. At a flush, they wait in
// memory until flush() (or the writer's end) writes the newest: a run without a window,
// whose frames come as fast as the machine goes, pays no disk for each change. At once,
// every change is written through the storage given as it comes, which also tells the
// change to whoever listens (the page's storage), and has no disk to wait for where the
// folder is in memory.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/services.h"
#include "runtime/storage.h"

namespace rt {

class FileWriter {
 public:
  // A storage without a folder has no disk: its writes are made at once.
  FileWriter(Storage& storage, FileWrites when);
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

  FileWrites when() const { return when_; }
  // Changes written so far, failed ones included (for tests and the bench).
  std::uint64_t written() const;

 private:
  using Change = std::optional<std::vector<std::string>>;  // nullopt: the file goes
  void hand_over(const std::string& name, Change change);
  static void apply(Storage& storage, const std::string& name, const Change& change);
  void run();
  void write_waiting();

  Storage& storage_;
  const FileWrites when_;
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
