/*
 * Creates, moves and removes the pointer's buttons to match the settings and the scheme. The
 * fourth digit of mSettings drives the layout: it decides whether the arrow pieces stand and which
 * of two places the redcross takes, so a change to it needs both show_gamepad and show_redcross
 * afterwards.
 */
#include "input/touch_buttons.h"

#include "records/settings_file.h"
#include "state/controller_state.h"

namespace tv {
namespace {

template <class Kind>
void remove_all(rt::World& world) {
  for (Kind* i : world.each<Kind>()) world.remove(*i);
}

// Moves the one piece of a kind to its place, creating it when there is none.
template <class Kind>
void place(rt::World& world, ButtonPlace at) {
  // Reusing the piece lets show_gamepad run repeatedly without stacking duplicates.
  if (Kind* piece = world.first<Kind>()) {
    piece->x = at.x;
    piece->y = at.y;
    return;
  }
  world.create<Kind>(at.x, at.y);
}

}  // namespace

void touch_button::on_create() {
  sprite = &world().sprite(image());
  image_speed = 0;
  image_index = 0;
}

int get_virtualgamepad_setting(const ControllerState& c) { return settings_digit(c.mSettings, 4); }

void show_gamepad(ControllerState& c) {
  rt::World& w = c.world();
  const int setting = get_virtualgamepad_setting(c);
  // Any setting other than 1 or 2 leaves the pieces as they are.
  if (setting == 2) {
    place<up>(w, kPadUpAt);
    place<down>(w, kPadDownAt);
    place<left>(w, kPadLeftAt);
    place<right>(w, kPadRightAt);
  } else if (setting == 1) {
    remove_all<up>(w);
    remove_all<down>(w);
    remove_all<left>(w);
    remove_all<right>(w);
  }
}

void show_redcross(ControllerState& c) {
  rt::World& w = c.world();
  // Removing first means that each early return leaves no button, and a repeated call no second
  // one.
  remove_all<redcross>(w);
  if (c.mSave_Moves >= 999) return;
  if (c.g().mController != 5) return;
  const ButtonPlace at = get_virtualgamepad_setting(c) == 1 ? kRedcrossPanelAt : kRedcrossLineAt;
  w.create<redcross>(at.x, at.y);
}

void turn_off_virtual_gamepad(ControllerState& c) {
  if (c.screen() != kScreenPuzzle || (c.requests.banner_up && c.requests.banner_up(c.world()))) return;
  // Keeps the first three digits and sets the fourth: "1212" becomes "1211". This precedes the
  // calls below because they save or read the new setting.
  c.mSettings = c.mSettings.substr(0, 3) + "1";
  save_settings(c);
  show_gamepad(c);
  show_redcross(c);
}

void show_gamepad_demo(rt::World& world, int mode) {
  if (mode == 1) {
    world.create<up_demo>(kDemoUpAt.x, kDemoUpAt.y);
    world.create<down_demo>(kDemoDownAt.x, kDemoDownAt.y);
    world.create<left_demo>(kDemoLeftAt.x, kDemoLeftAt.y);
    world.create<right_demo>(kDemoRightAt.x, kDemoRightAt.y);
    return;
  }
  remove_all<up_demo>(world);
  remove_all<down_demo>(world);
  remove_all<left_demo>(world);
  remove_all<right_demo>(world);
}

int in_virtual_area(const rt::World& world) {
  // Both edges are inclusive and there is no far limit: (496, 224) gives 1, (495, 300) gives 0.
  return world.mouse_x() >= kVirtualAreaFrom.x && world.mouse_y() >= kVirtualAreaFrom.y ? 1 : 0;
}

void create_command_bar(rt::World& world) {
  world.create<undo>(kUndoAt.x, kUndoAt.y);
  world.create<restart>(kRestartAt.x, kRestartAt.y);
  world.create<index>(kIndexAt.x, kIndexAt.y);
  world.create<gamepad>(kGamepadAt.x, kGamepadAt.y);
  world.create<redo>(kRedoAt.x, kRedoAt.y);
}

}  // namespace tv
