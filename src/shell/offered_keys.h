#pragma once
// The keys a page around the view may offer as buttons of its own: the ones that act on
// the screen as it is now, in the scheme in play. The game decides; the page only shows.
#include <vector>

#include "runtime/input.h"

namespace tv {

class controller;

// The moves and the puzzle's commands while a puzzle is played, the confirm key under its
// solved banner, the page keys on the index, nothing on the intro (a tap on the view
// confirms there) or under a pad scheme. Never a key that would choose another scheme
// (Space or Enter on the intro and the index), nor one that clears a record (F5): that
// stays a tap on the view's own small cross.
const std::vector<rt::Key>& offered_keys(controller& c);

// Puts them where the backends read them, once a frame.
void offer_keys(controller& c);

}  // namespace tv
