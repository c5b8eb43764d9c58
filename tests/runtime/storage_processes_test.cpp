// The storage folder under other processes: copies of the game writing at once, and a
// writer killed at any moment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "runtime/storage.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kLines = 170;
const rt::ReadLimits kLimits{kLines, 256, 1u << 20};

std::map<std::size_t, std::string> all_lines(const std::string& text) {
  std::map<std::size_t, std::string> changes;
  for (std::size_t i = 0; i < kLines; ++i) changes[i] = text + "|" + std::to_string(i);
  return changes;
}

std::string whole(const std::string& text) {
  std::string file;
  for (std::size_t i = 0; i < kLines; ++i) file += text + "|" + std::to_string(i) + "\n";
  return file;
}

// Two copies on one folder, or on two folders of which one links its file to the other's.
TEST(StorageProcesses, TwoWritersOfDifferentLinesKeepEachOthersChanges) {
  for (const bool linked : {false, true}) {
    test::TempDir dir, other;
    ASSERT_EQ(rt::Storage(dir.path()).rewrite_lines("r", {}, kLines, "999|999|0", kLimits), rt::WriteResult::written);
    if (linked) std::filesystem::create_symlink(dir.path() / "r", other.path() / "r");
    std::vector<pid_t> children;
    for (std::size_t first : {std::size_t{0}, std::size_t{1}}) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        rt::Storage s(linked && first == 1 ? other.path() : dir.path());
        bool ok = true;
        // Each changes every other line, one at a time, as solves do.
        for (int round = 0; round < 3; ++round) {
          for (std::size_t i = first; i < kLines; i += 2) {
            ok = s.rewrite_lines("r", {{i, std::to_string(round) + "/" + std::to_string(i)}}, kLines, "999|999|0",
                                 kLimits) == rt::WriteResult::written &&
                 ok;
          }
        }
        _exit(ok ? 0 : 1);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << linked;
    }
    const auto lines = rt::Storage(dir.path()).read_lines("r");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), kLines);
    for (std::size_t i = 0; i < kLines; ++i) EXPECT_EQ((*lines)[i], "2/" + std::to_string(i)) << linked << " " << i;
  }
}

TEST(StorageProcesses, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNewWhole) {
  test::TempDir dir;
  const std::string a = whole("aaa"), b = whole("bbb");
  rt::Storage parent(dir.path());
  ASSERT_EQ(parent.rewrite_lines("r", all_lines("aaa"), kLines, "-", kLimits), rt::WriteResult::written);

  // How long one rewrite takes here, so that the kills fall before, during and after.
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) parent.rewrite_lines("r", all_lines(i % 2 ? "aaa" : "bbb"), kLines, "-", kLimits);
  const auto one = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 5;
  const long window = std::max<long>(200, static_cast<long>(one.count()) * 3);

  std::mt19937 random(20261223);
  int changed = 0;
  std::string last = *parent.read_text("r");
  constexpr int kKills = 300;
  for (int k = 0; k < kKills; ++k) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rt::Storage s(dir.path());
      for (int i = 0;; ++i) s.rewrite_lines("r", all_lines(i % 2 ? "aaa" : "bbb"), kLines, "-", kLimits);
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, window)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const auto text = parent.read_text("r");
    ASSERT_TRUE(text) << "kill " << k;
    ASSERT_TRUE(*text == a || *text == b) << "kill " << k << ": " << text->size() << " bytes";
    if (*text != last) ++changed;
    last = *text;
  }
  // Some kills came after whole rewrites, or the test proved nothing.
  EXPECT_GT(changed, 0);
  RecordProperty("kills_after_a_new_file", changed);
  // The temporaries of killed writers are cleared by the next rewrite.
  ASSERT_EQ(parent.rewrite_lines("r", {}, kLines, "-", kLimits), rt::WriteResult::written);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    ++files;
    (void)e;
  }
  EXPECT_EQ(files, 1);
}

// Another copy that keeps the folder locked (stopped by the shell mid-write, say) holds
// this one up for a while, not for ever; the change waits for the next write.
TEST(StorageProcesses, ALockHeldElsewhereDelaysAWriteAndLosesNothing) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  ASSERT_EQ(s.rewrite_lines("r", {}, 3, "-", kLimits), rt::WriteResult::written);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    pause();
    _exit(0);
  }
  // The holder has the lock once a write of ours can no longer get it.
  s.lock_wait = std::chrono::milliseconds(20);
  bool held = false;
  for (int i = 0; i < 500 && !held; ++i) held = !s.write_lines("probe", {"x"});
  ASSERT_TRUE(held);

  EXPECT_EQ(s.rewrite_lines("r", {{1, "b"}}, 3, "-", kLimits), rt::WriteResult::failed);
  EXPECT_EQ(*s.read_text("r"), "-\n-\n-\n");
  EXPECT_EQ(*s.read_lines("r", kLimits), (std::vector<std::string>{"-", "b", "-"}));
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(s.rewrite_lines("r", {{2, "c"}}, 3, "-", kLimits), rt::WriteResult::written);
  EXPECT_EQ(*s.read_text("r"), "-\nb\nc\n");
}

}  // namespace
