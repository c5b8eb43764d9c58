#include "runtime/sdl/x11_errors.h"

#if defined(TORVELO_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace rt {

#if defined(TORVELO_X11)
namespace {

int (*xlib_default)(Display*, XErrorEvent*) = nullptr;

// SDL wakes its own loop from waiting by sending an event to its window over a second
// display connection, and nothing orders that send against the window's destruction on
// the first. On a busy machine the send can reach the server after the window is gone;
// the BadWindow comes back on the second connection, unread until SDL closes it at the
// quit, where Xlib's default handler prints "X Error" and ends the game with status 1.
// The wakeup was for a loop that no longer waits: dropping its error loses nothing.
int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return xlib_default ? xlib_default(display, error) : 0;
}

}  // namespace

void tolerate_late_wakeups() {
  if (!xlib_default) xlib_default = XSetErrorHandler(on_x_error);
}
#else
void tolerate_late_wakeups() {}
#endif

}  // namespace rt
