// The records file: reading it as the index does, and changing one line as a solve does
// (read, replace, write, flush to the disk, rename, all under the folder's lock).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "runtime/storage.h"

namespace {

const rt::ReadLimits kRecords{170, 256, std::size_t{16} << 20};

std::filesystem::path fresh_folder() {
  auto folder = std::filesystem::temp_directory_path() / ("torvelo-storage-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  return folder;
}

void BM_RecordsRewriteOneLine(benchmark::State& state) {
  const auto folder = fresh_folder();
  rt::Storage storage(folder);
  storage.rewrite_lines("torvelo.sav", {}, 170, "999|999|0", kRecords);
  std::size_t n = 0;
  for (auto _ : state) {
    storage.rewrite_lines("torvelo.sav", {{n++ % 170, "050|120|0"}}, 170, "999|999|0", kRecords);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordsRewriteOneLine)->Unit(benchmark::kMillisecond);

void BM_RecordsRead(benchmark::State& state) {
  const auto folder = fresh_folder();
  rt::Storage storage(folder);
  storage.rewrite_lines("torvelo.sav", {}, 170, "999|999|0", kRecords);
  for (auto _ : state) benchmark::DoNotOptimize(storage.read_lines("torvelo.sav", kRecords));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordsRead)->Unit(benchmark::kMicrosecond);

}  // namespace
