#pragma once
// What rooms low in the house ask of rooms above them. Each ask is named here by the room
// that makes it; the shell fills them in when it makes the hub, so that no room reaches up
// for what it needs. An ask left empty (a hub made without the shell) does nothing.
#include "runtime/world.h"

namespace tv {

class ControllerState;

struct Requests {
  // The scroller's first text has run: the vector object comes in, in its demo.
  void (*demo_object)(ControllerState& c) = nullptr;
  // The help's way back to safety takes one move back, exactly as the undo command does.
  void (*undo_move)(ControllerState& c) = nullptr;
  // The vector object's demo has ended: the box logo is built again.
  void (*draw_logo)(rt::World& world) = nullptr;
  // The figure made a step (a push included) / pushed a box: the tutorial counts them.
  void (*player_moved)(rt::World& world) = nullptr;
  void (*box_moved)(rt::World& world) = nullptr;
  // True while the solved banner is up (the touch buttons change nothing under it).
  bool (*banner_up)(const rt::World& world) = nullptr;
};

}  // namespace tv
