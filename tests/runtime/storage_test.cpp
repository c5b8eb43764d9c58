#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "runtime/storage.h"
#include "support/temp_dir.h"

namespace {

TEST(Storage, WritesReadsAndRefusesNamesOutsideTheFolder) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  EXPECT_FALSE(s.exists("a.txt"));
  ASSERT_TRUE(s.write_lines("a.txt", {"one", "", "three"}));
  EXPECT_EQ(*s.read_text("a.txt"), "one\n\nthree\n");
  EXPECT_EQ(*s.read_lines("a.txt"), (std::vector<std::string>{"one", "", "three"}));
  EXPECT_FALSE(s.write_lines("../escape.txt", {"x"}));
  EXPECT_FALSE(s.write_lines("sub/x.txt", {"x"}));
  EXPECT_FALSE(s.read_lines("..").has_value());
  EXPECT_TRUE(s.remove("a.txt"));
  EXPECT_FALSE(s.exists("a.txt"));
  EXPECT_FALSE(s.read_lines("a.txt").has_value());
}

TEST(Storage, LinesEndingInCrLfOrNothingReadTheSame) {
  EXPECT_EQ(rt::split_lines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rt::split_lines("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rt::split_lines(""), std::vector<std::string>{});
}

TEST(Storage, AnInterruptedRewriteLeavesTheOldFileWhole) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  ASSERT_TRUE(s.write_lines("r.sav", {"050|120|0", "999|999|0"}));
  s.fail_write_after = 4;
  EXPECT_FALSE(s.write_lines("r.sav", {"040|100|1", "999|999|0"}));
  EXPECT_EQ(*s.read_text("r.sav"), "050|120|0\n999|999|0\n");
  // Nothing but the file itself is left in the folder.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"r.sav"});
}

TEST(Storage, AFolderThatCannotBeWrittenFailsWithoutHarm) {
  rt::Storage s("/nonexistent-folder-for-torvelo-tests");
  EXPECT_FALSE(s.write_lines("x.ini", {"1111"}));
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder-for-torvelo-tests/x.ini"));
  // What could not be written is still what the storage holds for the run.
  EXPECT_EQ(*s.read_lines("x.ini"), std::vector<std::string>{"1111"});
  EXPECT_TRUE(s.has_pending("x.ini"));
  EXPECT_TRUE(s.exists("x.ini"));
  EXPECT_FALSE(s.stored("x.ini"));
}

}  // namespace

namespace {

std::vector<std::string> lines_of(const char* text) { return rt::split_lines(text); }

TEST(Storage, LoneCrCrLfAndLfAllEndLines) {
  using L = std::vector<std::string>;
  EXPECT_EQ(lines_of("a\rb\r"), (L{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\nb\n\rc"), (L{"a", "b", "", "c"}));
  EXPECT_EQ(lines_of("\r\r\n\n"), (L{"", "", ""}));
  // A UTF-8 byte-order mark is taken off the start of the text, and only there.
  EXPECT_EQ(lines_of("\xEF\xBB\xBF" "050|120|0\r\n\xEF\xBB\xBFx"), (L{"050|120|0", "\xEF\xBB\xBFx"}));
  EXPECT_EQ(lines_of("\xEF\xBB"), (L{"\xEF\xBB"}));
  // A CR LF split across two reads of the file is still one line end.
  test::TempDir dir;
  std::string text(65535, 'x');
  text += "\r\nnext\r";
  std::ofstream(dir.path() / "f", std::ios::binary) << text;
  const auto read = rt::Storage(dir.path()).read_lines("f");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (L{std::string(65535, 'x'), "next"}));
}

TEST(Storage, ReadsOnlyWhatTheLimitsLetThrough) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  // Four megabytes of blank lines, then a very long line.
  {
    std::ofstream out(dir.path() / "big", std::ios::binary);
    out << std::string(4u << 20, '\n') << std::string(1u << 20, 'y') << '\n';
  }
  bool cut = true;
  auto lines = s.read_lines("big", {170, 16, 1u << 30}, &cut);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 170u);
  EXPECT_FALSE(cut);  // only unwanted lines were left unread
  {
    std::ofstream out(dir.path() / "long", std::ios::binary);
    out << "abc" << std::string(1u << 20, 'y') << "\nsecond\n";
  }
  lines = s.read_lines("long", {2, 4, 1u << 30}, &cut);
  EXPECT_EQ(*lines, (std::vector<std::string>{"abcy", "seco"}));
  EXPECT_TRUE(cut);
  // The scan stops at its limit, in the middle of a line if need be.
  lines = s.read_lines("long", {2, 4, 100}, &cut);
  EXPECT_EQ(*lines, std::vector<std::string>{"abcy"});
  EXPECT_TRUE(cut);
}

TEST(Storage, RewriteChangesOnlyTheGivenLinesOfTheFileAsItStands) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  const rt::ReadLimits limits{5, 8, 1u << 20};
  std::ofstream(dir.path() / "r", std::ios::binary) << "one\r\ndamaged|||\rthree\nfour\nfive\nsix\n";
  EXPECT_EQ(s.rewrite_lines("r", {{2, "THREE"}}, 5, "-", limits), rt::WriteResult::written);
  // Unchanged lines as they were (cut to the longest kept), the count made right.
  EXPECT_EQ(*s.read_text("r"), "one\ndamaged|\nTHREE\nfour\nfive\n");
  std::filesystem::remove(dir.path() / "r");
  EXPECT_EQ(s.rewrite_lines("r", {{1, "b"}}, 3, "-", limits), rt::WriteResult::written);
  EXPECT_EQ(*s.read_text("r"), "-\nb\n-\n");
}

TEST(Storage, AFileThatCannotBeReadIsNeverReplacedAndTheChangeWaits) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  const rt::ReadLimits limits{3, 16, 1u << 20};
  std::ofstream(dir.path() / "r", std::ios::binary) << "a\nb\nc\n";
  s.unreadable.insert("r");
  EXPECT_EQ(s.rewrite_lines("r", {{0, "A"}}, 3, "-", limits), rt::WriteResult::unreadable);
  s.unreadable.clear();
  EXPECT_EQ(*s.read_text("r"), "a\nb\nc\n");
  EXPECT_EQ(*s.read_lines("r", limits), (std::vector<std::string>{"A", "b", "c"}));
  // The next change writes the waiting one with it.
  EXPECT_EQ(s.rewrite_lines("r", {{2, "C"}}, 3, "-", limits), rt::WriteResult::written);
  EXPECT_EQ(*s.read_text("r"), "A\nb\nC\n");
  EXPECT_FALSE(s.has_pending("r"));
}

TEST(Storage, NeverWritesThroughALinkLeftWhereATemporaryWas) {
  test::TempDir dir, elsewhere;
  const auto victim = elsewhere.path() / "victim";
  std::ofstream(victim, std::ios::binary) << "precious\n";
  // The fixed name an older build used, and one of the names of the current scheme.
  std::filesystem::create_symlink(victim, dir.path() / "r.sav.tmp");
  std::filesystem::create_symlink(victim, dir.path() / ".r.sav.tmp-1-0-0000000000000000");
  rt::Storage s(dir.path());
  ASSERT_TRUE(s.write_lines("r.sav", {"new"}));
  ASSERT_TRUE(s.write_lines("r.sav", {"newer"}));
  EXPECT_EQ(*s.read_text("r.sav"), "newer\n");
  std::ifstream in(victim, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");
  // No temporary of ours is left over.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(e.path().filename().string().rfind(".r.sav.tmp-", 0), std::string::npos) << e.path();
  }
}

TEST(Storage, ALinkedFileIsRewrittenAtItsTargetAndStaysALink) {
  test::TempDir dir, synced;
  std::filesystem::create_directory(synced.path() / "sub");
  const auto target = synced.path() / "sub" / "records";
  std::ofstream(target, std::ios::binary) << "old\n";
  // A relative link, through a second link.
  std::filesystem::create_symlink(target, dir.path() / "hop");
  std::filesystem::create_symlink("hop", dir.path() / "r.sav");
  rt::Storage s(dir.path());
  ASSERT_TRUE(s.write_lines("r.sav", {"new"}));
  EXPECT_EQ(s.rewrite_lines("r.sav", {{1, "second"}}, 2, "-", {}), rt::WriteResult::written);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "r.sav"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "hop"));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new\nsecond\n");
}

TEST(Storage, ARewriteIsOnTheDiskBeforeItTakesTheOldFilesPlace) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  std::vector<std::string> steps;
  s.trace = [&steps](std::string_view step) { steps.emplace_back(step); };
  ASSERT_TRUE(s.write_lines("r", {"1111"}));
  ASSERT_EQ(s.rewrite_lines("r", {{0, "0000"}}, 1, "-", {}), rt::WriteResult::written);
  const std::vector<std::string> once{"sync file", "rename", "sync folder"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(steps, twice);
  // A write that fails never gets to the rename.
  steps.clear();
  int changes = 0;
  s.on_change = [&changes](const rt::StorageChange&) { ++changes; };
  s.fail_write_after = 1;
  EXPECT_FALSE(s.write_lines("r", {"2222"}));
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(changes, 0);
  s.fail_write_after.reset();
  EXPECT_EQ(s.rewrite_lines("r", {}, 1, "-", {}), rt::WriteResult::written);
  EXPECT_TRUE(s.remove("r"));
  EXPECT_EQ(changes, 2);
}

TEST(Storage, WithoutAFolderNothingIsWrittenToDisk) {
  test::TempDir cwd;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  for (rt::Storage s : {rt::Storage(), rt::Storage(std::filesystem::path())}) {
    EXPECT_FALSE(s.has_folder());
    EXPECT_FALSE(s.exists("torvelo.sav"));
    ASSERT_TRUE(s.write_lines("torvelo.sav", {"050|120|0"}));
    EXPECT_EQ(s.rewrite_lines("torvelo.sav", {{1, "x"}}, 2, "-", {}), rt::WriteResult::written);
    EXPECT_TRUE(s.exists("torvelo.sav"));
    EXPECT_EQ(*s.read_lines("torvelo.sav"), (std::vector<std::string>{"050|120|0", "x"}));
  }
  const bool empty = std::filesystem::is_empty(cwd.path());
  std::filesystem::current_path(before);
  EXPECT_TRUE(empty);
}

}  // namespace

namespace {

// Runs `body` in a child that is stopped after a while: a read that blocks fails the test
// instead of hanging it.
bool finishes(const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::file_type kind_of(const std::filesystem::path& p) { return std::filesystem::symlink_status(p).type(); }

TEST(Storage, WhatIsNotAFileIsNeitherReadNorReplaced) {
  namespace fs = std::filesystem;
  test::TempDir dir, elsewhere;
  const auto pipe = elsewhere.path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  fs::create_symlink(pipe, dir.path() / "to-pipe");
  fs::create_symlink("loop-b", dir.path() / "loop-a");
  fs::create_symlink("loop-a", dir.path() / "loop-b");
  fs::create_directory(dir.path() / "folder");
  std::vector<std::string> names{"fifo", "to-pipe", "loop-a", "folder"};
  // A device, where this system lets us make one (a copy of the null device).
  if (mknod((elsewhere.path() / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    fs::create_symlink(elsewhere.path() / "null", dir.path() / "to-device");
    names.push_back("to-device");
  }
  std::map<fs::path, fs::file_type> before;
  for (const auto& e : fs::directory_iterator(dir.path())) before[e.path()] = kind_of(e.path());
  for (const auto& e : fs::directory_iterator(elsewhere.path())) before[e.path()] = kind_of(e.path());

  for (const auto& name : names) {
    EXPECT_TRUE(finishes([&] {
      rt::Storage s(dir.path());
      // Every step is taken, whatever the one before gave.
      bool ok = !s.exists(name);
      ok = !s.read_text(name) && ok;
      ok = !s.read_lines(name) && ok;
      ok = !s.write_lines(name, {"1111"}) && ok;
      ok = s.rewrite_lines(name, {{0, "x"}}, 2, "-", {}) != rt::WriteResult::written && ok;
      ok = s.exists(name) && !s.stored(name) && ok;  // the change waits; no file is there
      return *s.read_lines(name) == (std::vector<std::string>{"x", "-"}) && ok;  // kept for the run
    })) << name;
  }
  std::map<fs::path, fs::file_type> after;
  for (const auto& e : fs::directory_iterator(dir.path())) after[e.path()] = kind_of(e.path());
  for (const auto& e : fs::directory_iterator(elsewhere.path())) after[e.path()] = kind_of(e.path());
  EXPECT_EQ(after, before);
}

TEST(Storage, LinesToKeepPastTheScanLimitAreNotReplaced) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  std::string text;
  for (int i = 0; i < 5; ++i) text += "line" + std::to_string(i) + std::string(40, '.') + "\n";
  std::ofstream(dir.path() / "r", std::ios::binary) << text;
  // The scan ends in the third line: lines 3 to 5 were never seen.
  const rt::ReadLimits limits{5, 8, 100};
  EXPECT_EQ(s.rewrite_lines("r", {{0, "A"}}, 5, "-", limits), rt::WriteResult::unreadable);
  EXPECT_EQ(*s.read_text("r"), text);
  // Within the limit the same file is rewritten, its long lines cut as ever.
  EXPECT_EQ(s.rewrite_lines("r", {{1, "B"}}, 5, "-", {5, 8, 1000}), rt::WriteResult::written);
  EXPECT_EQ(*s.read_text("r"), "A\nB\nline2...\nline3...\nline4...\n");
}

TEST(Storage, AFileThatCannotBeReadIsNotReplacedByAWholeNewOne) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  std::ofstream(dir.path() / "s.ini", std::ios::binary) << "0101\n";
  s.unreadable.insert("s.ini");
  EXPECT_FALSE(s.write_lines("s.ini", {"1111"}));
  s.unreadable.clear();
  EXPECT_EQ(*s.read_text("s.ini"), "0101\n");
  EXPECT_EQ(*s.read_lines("s.ini"), std::vector<std::string>{"1111"});  // what this run wrote
  EXPECT_TRUE(s.write_lines("s.ini", {"1112"}));
  EXPECT_EQ(*s.read_text("s.ini"), "1112\n");
}

}  // namespace

namespace {

// What a backend that keeps the folder in memory is told: exactly the lines each write set,
// so that it can set the same lines in a stored copy that holds other lines than this one.
TEST(Storage, EachChangeIsToldWithTheLinesItSet) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  std::vector<rt::StorageChange> told;
  s.on_change = [&told](const rt::StorageChange& c) { told.push_back(c); };
  const rt::ReadLimits limits{4, 5, 1u << 20};
  using Kind = rt::StorageChange::Kind;

  ASSERT_TRUE(s.write_lines("w", {"1111"}));
  EXPECT_EQ(s.rewrite_lines("r", {{1, "b"}}, 4, "-", limits), rt::WriteResult::written);
  // A change that could not be written is told with the next one that is.
  s.fail_write_after = 0;
  EXPECT_EQ(s.rewrite_lines("r", {{0, "a"}}, 4, "-", limits), rt::WriteResult::failed);
  s.fail_write_after.reset();
  EXPECT_EQ(s.rewrite_lines("r", {{3, "d"}}, 4, "-", limits), rt::WriteResult::written);
  EXPECT_TRUE(s.remove("w"));
  EXPECT_FALSE(s.remove("w"));

  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[0].kind, Kind::whole);
  EXPECT_EQ(told[0].name, "w");
  EXPECT_EQ(told[0].lines, std::vector<std::string>{"1111"});
  EXPECT_EQ(told[1].kind, Kind::lines);
  EXPECT_EQ(told[1].changes, (std::map<std::size_t, std::string>{{1, "b"}}));
  EXPECT_EQ(told[2].changes, (std::map<std::size_t, std::string>{{0, "a"}, {3, "d"}}));
  EXPECT_EQ(told[2].line_count, 4u);
  EXPECT_EQ(told[2].fill, "-");
  EXPECT_EQ(told[2].max_line_bytes, 5u);
  EXPECT_EQ(told[3].kind, Kind::removed);
  EXPECT_EQ(told[3].name, "w");

  // The change applied to another copy of the file keeps that copy's other lines.
  EXPECT_EQ(rt::apply_line_changes({"A", "other tab's", "C", "D", "E"}, told[2]),
            (std::vector<std::string>{"a", "other", "C", "d"}));
  EXPECT_EQ(rt::apply_line_changes({}, told[2]), (std::vector<std::string>{"a", "-", "-", "d"}));
  EXPECT_EQ(*s.read_text("r"), "a\nb\n-\nd\n");
}

}  // namespace
