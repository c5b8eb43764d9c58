#pragma once
// Xlib's errors that SDL leaves to the default handler, which ends the program.

namespace rt {

// To be called before SDL starts its video: SDL keeps the handler it finds then and puts
// it back as it closes the display. Does nothing where the game is built without X11.
void tolerate_late_wakeups();

}  // namespace rt
