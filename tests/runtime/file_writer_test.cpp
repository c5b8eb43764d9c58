// Files written off the frame: the newest lines win, reads see what waits, and nothing
// handed over is lost at a flush or when the writer goes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/file_writer.h"
#include "support/temp_dir.h"

namespace {

std::string on_disk(const test::TempDir& dir, const char* name) {
  std::ifstream in(dir.path() / name, std::ios::binary);
  if (!in) return "<none>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// However they are written, the files end alike, and a read before the write has landed
// sees the newest lines handed over.
TEST(FileWriter, TheNewestLinesWinAndAreReadBackAtOnce) {
  struct Case {
    const char* name;
    rt::FileWrites when;
    int puts;
  };
  // Each write at once waits for the disk (some ten milliseconds here): fewer of those.
  const Case cases[] = {{"at once", rt::FileWrites::at_once, 20},
                        {"at a flush", rt::FileWrites::at_flush, 200},
                        {"on a thread", rt::FileWrites::on_thread, 200}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::TempDir dir;
    rt::Storage storage(dir.path());
    rt::FileWriter writer(storage, k.when);
    EXPECT_EQ(writer.when(), k.when);
    for (int i = 0; i < k.puts; ++i) {
      writer.put("f", {"move", std::to_string(i)});
      ASSERT_EQ(writer.read_lines("f"), (std::vector<std::string>{"move", std::to_string(i)})) << i;
    }
    writer.put("g", {"other"});
    writer.remove("g");
    EXPECT_EQ(writer.read_lines("g"), std::nullopt);
    if (k.when == rt::FileWrites::at_flush) {
      EXPECT_EQ(on_disk(dir, "f"), "<none>") << "nothing before the flush";
    }
    writer.flush();
    EXPECT_EQ(on_disk(dir, "f"), "move\n" + std::to_string(k.puts - 1) + "\n");
    EXPECT_EQ(on_disk(dir, "g"), "<none>");
    const auto changes = static_cast<std::uint64_t>(k.puts) + 2;
    // Waiting lines are replaced by later ones: fewer writes than changes, but for at once.
    if (k.when == rt::FileWrites::at_once) {
      EXPECT_EQ(writer.written(), changes);
    } else if (k.when == rt::FileWrites::at_flush) {
      EXPECT_EQ(writer.written(), 2u);
    } else {
      EXPECT_LE(writer.written(), changes);
    }
    // Limits apply to what waits as to what is read from the disk.
    writer.put("h", {"a", "bcdef", "g"});
    rt::ReadLimits limits;
    limits.max_lines = 2;
    limits.max_line_bytes = 3;
    EXPECT_EQ(writer.read_lines("h", limits), (std::vector<std::string>{"a", "bcd"}));
    writer.flush();
    EXPECT_EQ(writer.read_lines("h", limits), (std::vector<std::string>{"a", "bcd"}));
  }
}

TEST(FileWriter, WhatWaitsIsWrittenBeforeTheWriterGoes) {
  for (const auto when : {rt::FileWrites::at_flush, rt::FileWrites::on_thread}) {
    test::TempDir dir;
    {
      rt::Storage storage(dir.path());
      rt::FileWriter writer(storage, when);
      for (int i = 0; i < 50; ++i) writer.put("f", {std::to_string(i)});
    }
    EXPECT_EQ(on_disk(dir, "f"), "49\n");
  }
}

// A storage without a folder keeps its files in memory: there is no disk to wait for, and
// the changes are told to whoever listens, as every write of the storage is.
TEST(FileWriter, WithoutAFolderEveryChangeIsWrittenAtOnceAndTold) {
  rt::Storage storage;
  int told = 0;
  storage.on_change = [&told](const rt::StorageChange&) { ++told; };
  rt::FileWriter writer(storage, rt::FileWrites::on_thread);
  EXPECT_EQ(writer.when(), rt::FileWrites::at_once);
  writer.put("f", {"x"});
  EXPECT_EQ(storage.read_lines("f"), std::vector<std::string>{"x"});
  writer.remove("f");
  EXPECT_FALSE(storage.exists("f"));
  EXPECT_EQ(told, 2);
}

}  // namespace
