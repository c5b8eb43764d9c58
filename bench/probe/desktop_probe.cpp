// Watches the desktop game from outside, as a player's X server sees it: when its window
// maps, when its first frame shows, how long a key takes to change pixels, and what it
// costs in memory, threads and CPU. Run by bench/desktop.sh under Xvfb; not part of the
// build, so that it can measure any build of the game, old or new.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// A rectangle of the window's pixels, fetched afresh.
std::vector<unsigned long> grab(Display* d, Window w, int x, int y, int width, int height) {
  std::vector<unsigned long> px;
  XImage* im = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
  if (!im) return px;
  px.reserve(static_cast<std::size_t>(width) * height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) px.push_back(XGetPixel(im, i, j) & 0xFFFFFF);
  XDestroyImage(im);
  return px;
}

std::string status_field(pid_t pid, const char* name) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind(name, 0) == 0) {
      std::istringstream s(line.substr(std::strlen(name)));
      std::string v;
      s >> v;
      return v;
    }
  }
  return "?";
}

// CPU time of the whole process, every thread it has run, ended ones too, to the
// nanosecond: the kernel keeps this clock for any process (a clock tick of /proc/PID/stat
// is too coarse for a start of a few tens of milliseconds, and the threads' own counts
// miss those that have ended and lag those that run).
double cpu_ms(pid_t pid) {
  clockid_t clock;
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A build made for it marks the phases of its start on stderr ("start_mark PHASE
// MONOTONIC_NS CPU_NS"); given as times since exec.
void print_start_marks(const char* path, Clock::time_point t0) {
  std::ifstream f(path);
  std::string line;
  const long long t0_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
  std::set<std::string> seen;  // a phase marked again later (another present) counts once
  while (std::getline(f, line)) {
    std::istringstream words(line);
    std::string tag, phase;
    long long wall = 0, cpu = 0;
    if (words >> tag >> phase >> wall >> cpu && tag == "start_mark" && seen.insert(phase).second) {
      std::printf("phase_%s_ms %.2f\nphase_%s_cpu_ms %.2f\n", phase.c_str(), (wall - t0_ns) / 1e6,
                  phase.c_str(), cpu / 1e6);
    }
  }
}

double idle_cpu_percent(pid_t pid, double seconds) {
  const double before = cpu_ms(pid);
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return 100.0 * (cpu_ms(pid) - before) / ms_since(t0);
}

void tap(Display* d, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(d, sym);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: desktop_probe GAME [presses] [idle-seconds] [game-stderr-file]\n");
    return 2;
  }
  const int presses = argc > 2 ? std::atoi(argv[2]) : 100;
  const double idle_seconds = argc > 3 ? std::atof(argv[3]) : 10;
  const char* game_stderr = argc > 4 ? argv[4] : "/dev/null";
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(game_stderr, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    char* game_argv[] = {argv[1], nullptr};
    execv(argv[1], game_argv);
    _exit(127);
  }

  // The window that maps last is the game's: a window made and dropped on the way counts
  // only for the first map.
  Window window = 0;
  int windows_made = 0;
  double mapped_ms = -1, first_frame_ms = -1, cpu_first_frame_ms = -1;
  while (first_frame_ms < 0 && ms_since(t0) < 10000) {
    const double cpu_before_look = cpu_ms(pid);
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == CreateNotify && e.xcreatewindow.parent == root) ++windows_made;
      if (e.type == MapNotify && e.xmap.event == root) {
        if (mapped_ms < 0) mapped_ms = ms_since(t0);
        window = e.xmap.window;
      }
      if (e.type == DestroyNotify && e.xdestroywindow.window == window) window = 0;
    }
    if (window) {
      // Xvfb runs with a black root and the game's first frame is not black.
      auto px = grab(d, window, 8, 8, 4, 4);
      if (!px.empty() && std::any_of(px.begin(), px.end(), [](unsigned long p) { return p != 0; })) {
        first_frame_ms = ms_since(t0);
        cpu_first_frame_ms = cpu_before_look;
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  std::printf("window_mapped_ms %.1f\nfirst_frame_ms %.1f\nwindows_made %d\ncpu_first_frame_ms %.2f\n",
              mapped_ms, first_frame_ms, windows_made, cpu_first_frame_ms);
  if (!window) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  XFlush(d);

  // What starts after the first frame (pads, sound) counts here.
  const auto shown = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000) - (Clock::now() - shown));
  std::printf("cpu_first_frame_plus_1s_ms %.2f\n", cpu_ms(pid));
  print_start_marks(game_stderr, t0);
  if (idle_seconds <= 0 && presses <= 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    return 0;
  }

  std::printf("idle_cpu_intro_percent %.2f\n", idle_cpu_percent(pid, idle_seconds));
  tap(d, XK_Return);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::printf("idle_cpu_index_percent %.2f\n", idle_cpu_percent(pid, idle_seconds));
  tap(d, XK_space);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::printf("idle_cpu_puzzle_percent %.2f\n", idle_cpu_percent(pid, idle_seconds));

  // The move counter of the puzzle's side panel ("MOVE n" at view (32, 176), the window
  // at twice the view): it changes with every step, and nothing else changes it.
  XWindowAttributes a;
  XGetWindowAttributes(d, window, &a);
  const int scale = std::max(1, std::min(a.width / 640, a.height / 400));
  const int ox = (a.width - 640 * scale) / 2, oy = (a.height - 400 * scale) / 2;
  const int rx = ox + 32 * scale, ry = oy + 176 * scale, rw = 128 * scale, rh = 16 * scale;
  std::vector<double> latencies;
  int misses = 0;
  const KeySym keys[] = {XK_Right, XK_Left, XK_Up, XK_Down};
  int k = 0;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pause_us(30000, 70000);
  while (static_cast<int>(latencies.size()) < presses && misses < presses) {
    const auto before = grab(d, window, rx, ry, rw, rh);
    const auto pressed = Clock::now();
    tap(d, keys[k]);
    double seen = -1;
    while (ms_since(pressed) < 250) {
      if (grab(d, window, rx, ry, rw, rh) != before) {
        seen = ms_since(pressed);
        break;
      }
    }
    if (seen < 0) {
      ++misses;          // a wall: try the next direction
      k = (k + 1) % 4;
    } else {
      latencies.push_back(seen);
      k ^= 1;            // and back again
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    std::printf("key_to_pixels_median_ms %.2f\nkey_to_pixels_p90_ms %.2f\nkey_presses_seen %zu\n",
                latencies[latencies.size() / 2], latencies[latencies.size() * 9 / 10], latencies.size());
  }
  std::printf("peak_rss_kib %s\nthreads %s\n", status_field(pid, "VmHWM:").c_str(),
              status_field(pid, "Threads:").c_str());
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(d);
  return 0;
}
