#pragma once
// Marks on the desktop's way from exec to its first frame, phase by phase: when each
// phase ended, on the monotonic clock, and the process's CPU time by then. Only the bench
// builds (torvelo_start_trace, torvelo_bare_window) define TORVELO_START_TRACE; in the
// game every mark is nothing at all. bench/desktop.sh reads the lines from stderr.
#if defined(TORVELO_START_TRACE)
#include <time.h>

#include <cstdio>
#endif

namespace rt {

#if defined(TORVELO_START_TRACE)
inline void start_mark(const char* phase) {
  timespec wall{}, cpu{};
  clock_gettime(CLOCK_MONOTONIC, &wall);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  std::fprintf(stderr, "start_mark %s %lld %lld\n", phase,
               static_cast<long long>(wall.tv_sec) * 1000000000LL + wall.tv_nsec,
               static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
}
#else
inline void start_mark(const char*) {}
#endif

}  // namespace rt
