// The music: one second of each track rendered as the sound thread renders it (the share
// of one core it takes is the time here over a second), the resident memory the five
// modules add once loaded, and what a hand-over costs the game thread.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <malloc.h>
#include <unistd.h>

#include "music/music.h"
#include "runtime/module_player.h"
#include "runtime/music_mixer.h"

namespace {

const std::filesystem::path kMusic = TORVELO_SOURCE_DIR "/assets/music";

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_RenderOneSecond(benchmark::State& state) {
  const std::string track = tv::kMusicTracks[state.range(0)];
  auto player = rt::ModulePlayer::load(rt::read_file_bytes(kMusic / (track + ".mod")), nullptr, false);
  std::vector<float> buffer(2 * 1024);
  for (auto _ : state) {
    // A second in device-sized buffers, as the callback asks for it.
    for (int done = 0; done < rt::kMixRate; done += 1024) player->render(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetLabel(track);
  // Seconds of music per second of work: the inverse of the share of a core.
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOneSecond)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

std::size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

std::unique_ptr<rt::ModulePlayer> load_and_start(int n) {
  auto player = rt::ModulePlayer::load(
      rt::read_file_bytes(kMusic / (std::string(tv::kMusicTracks[n]) + ".mod")), nullptr, false);
  std::vector<float> buffer(2 * 1024);
  player->render(buffer.data(), 1024);  // whatever the first render sets up counts too
  return player;
}

// Run alone (--benchmark_filter=Resident) for the resident figure to mean anything: it is
// the growth of the whole process, the library's one-off tables included. The heap figure
// is what the five players hold beyond those tables.
void BM_FiveModulesResident(benchmark::State& state) {
  for (auto _ : state) {
    const long rss_before = resident_kib();
    load_and_start(1).reset();  // the library's shared tables
    const std::size_t heap_before = heap_in_use();
    std::vector<std::unique_ptr<rt::ModulePlayer>> players;
    for (int n = 1; n <= 5; ++n) players.push_back(load_and_start(n));
    state.counters["heap_KiB"] = static_cast<double>(heap_in_use() - heap_before) / 1024;
    state.counters["resident_KiB"] = static_cast<double>(resident_kib() - rss_before);
    // What the game keeps while it plays: the five files read, one of them parsed.
    players.resize(1);
    std::size_t files = 0;
    for (int n = 1; n <= 5; ++n) files += std::filesystem::file_size(kMusic / (std::string(tv::kMusicTracks[n]) + ".mod"));
    state.counters["heap_one_playing_KiB"] = static_cast<double>(heap_in_use() - heap_before + files) / 1024;
  }
}
BENCHMARK(BM_FiveModulesResident)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game thread's side of a track change: stop, read (cached), parse and hand over.
void BM_SwitchTrack(benchmark::State& state) {
  std::ostringstream log;
  rt::MusicMixer mixer(kMusic, log);
  std::vector<float> buffer(2 * 1024);
  int n = 1;
  for (auto _ : state) {
    mixer.stop_all();
    mixer.play_loop(tv::kMusicTracks[n], 1.0, 100);
    n = n % 5 + 1;
    state.PauseTiming();
    mixer.mix(buffer.data(), 1024);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwitchTrack)->Unit(benchmark::kMillisecond);

}  // namespace
