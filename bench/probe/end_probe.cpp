// Ends one start of the desktop game (or the bare window program) from outside, as a
// player or a session manager would, and tells how it went: waits for its window to map
// and show a frame, then either asks it to close (WM_DELETE_WINDOW, what a window
// manager sends for the close button) or presses Escape, and waits for the process to end.
// A close that has not ended it within the grace time counts as ignored and is sent
// again. Prints "ignored N", "status S" and "x_error 0|1" (the program's stderr holds an
// "X Error"). Run by bench/ending.sh; not part of the build.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// The process's end within `ms`: its wait status, or -1 while it runs.
int wait_for_end(pid_t pid, double ms) {
  const auto t0 = Clock::now();
  while (ms_since(t0) < ms) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

void ask_to_close(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

bool shows_a_frame(Display* d, Window w) {
  XImage* im = XGetImage(d, w, 8, 8, 4, 4, AllPlanes, ZPixmap);
  if (!im) return false;
  bool lit = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) lit = lit || (XGetPixel(im, x, y) & 0xFFFFFF) != 0;
  XDestroyImage(im);
  return lit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: end_probe PROGRAM close|escape STDERR-FILE [grace-ms]\n");
    return 2;
  }
  const bool escape = std::strcmp(argv[2], "escape") == 0;
  const double grace_ms = argc > 4 ? std::atof(argv[4]) : 3000;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(ignore_x_errors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  Window window = 0;
  const auto t0 = Clock::now();
  bool shown = false;
  while (!shown && ms_since(t0) < 20000) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && e.xmap.event == root) window = e.xmap.window;
    }
    shown = window && shows_a_frame(d, window);
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!shown) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::printf("no_window 1\n");
    return 1;
  }
  int ignored = 0;
  int status = -1;
  if (escape) {
    // Escape on the intro quits, once no vector figure is shown (while one is, it takes
    // the intro back to its start), so it is pressed until the game ends.
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(d, XK_Escape);
    for (int tries = 0; tries < 10 && status < 0; ++tries) {
      XTestFakeKeyEvent(d, code, True, CurrentTime);
      XTestFakeKeyEvent(d, code, False, CurrentTime);
      XFlush(d);
      status = wait_for_end(pid, 400);
    }
    if (status < 0) status = wait_for_end(pid, grace_ms);
  } else {
    for (int tries = 0; tries < 5 && status < 0; ++tries) {
      ask_to_close(d, window);
      status = wait_for_end(pid, grace_ms);
      if (status < 0) ++ignored;
    }
  }
  if (status < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::ifstream err(argv[3]);
  std::stringstream text;
  text << err.rdbuf();
  std::printf("ignored %d\nstatus %d\nx_error %d\n", ignored,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
              text.str().find("X Error") != std::string::npos ? 1 : 0);
  XCloseDisplay(d);
  return 0;
}
