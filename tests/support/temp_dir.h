/*
 * Creates a uniquely named folder under the system's temporary directory, hands out its path, and
 * deletes it with everything inside on destruction.
 */
#pragma once
// A fresh folder for one test, removed afterwards.
#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace test {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("torvelo-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error-code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
