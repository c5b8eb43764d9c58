/*
 * Reduces the platform to mOS and the player's device to mController, the numbers the input code
 * branches on. set_OS has to run before set_controller, which reads mOS both to tell pads apart
 * and to pick a scheme for a pad without a description. Both log the name of what they chose.
 */
#include "input/control_scheme.h"

#include <algorithm>
#include <cctype>

#include "state/debug.h"

namespace tv {
namespace {

std::string upper(std::string s) {
  // The lambda takes unsigned char because std::toupper is undefined for the negative values a
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return s;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return s;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool is_ouya_device(const std::string& name) {
  const std::string n = lower(name);
  // rfind from position 0 tests the prefix only: "OUYA_2" matches once lowered, "my_ouya" does
  // not.
  return n == "cardhu" || n == "ouya_1_1" || n.rfind("ouya", 0) == 0;
}

}  // namespace

void set_OS(rt::World& world, Globals& g) {
  debug_message(world, g, "set_OS()");
  const rt::Platform& p = world.platform();
  switch (p.kind) {
    case rt::PlatformKind::Windows:
      g.mOS = 1;
      break;
    case rt::PlatformKind::Android: {
      g.mOS = 2;
      if (p.device_info) {
        auto device = p.device_info->find("DEVICE");
        if (device != p.device_info->end() && is_ouya_device(device->second)) g.mOS = 3;
      }
      break;
    }
    default:
      g.mOS = 0;
      break;
  }
  debug_message(world, g, "OS = " + get_OS_name(g));
}

std::string get_OS_name(const Globals& g) {
  switch (g.mOS) {
    case 1: return "WINDOWS";
    case 2: return "ANDROID";
    case 3: return "OUYA";
    default: return "UNKNOWN";
  }
}

std::string controller_name(int scheme) {
  switch (scheme) {
    case 0: return "Controller KEYBOARD";
    case 1: return "Controller 1234 LOGITECH";
    case 2: return "Controller XYAB";
    case 3: return "Controller OUYA";
    case 4: return "Controller PSX";
    case 5: return "Controller MOUSETOUCH";
    default: return "";
  }
}

void set_controller(rt::World& world, Globals& g, int source) {
  debug_message(world, g, "set_controller()");
  if (source == kSchemeKeyboard) {
    g.mController = 0;
    g.mGamepadDescr = "";
  } else if (source == kSchemePointer) {
    g.mController = 5;
    g.mGamepadDescr = "";
  } else {
    // A slot outside the pad array gives an empty description, and so the platform's default
    // scheme further down.
    const int slot = g.mGamepadID;
    g.mGamepadDescr = slot >= 0 && slot < rt::kPadSlots ? upper(world.input().pads[slot].description) : "";
    const std::string d = g.mGamepadDescr;
    if (!d.empty()) {
      // The first match wins, so the narrow name stands before the wide one: an F710 on Windows
      // gets scheme 1, while on Android it fails the mOS test and falls to the plain LOGITECH
      // branch, scheme 2.
      if (has(d, "OUYA")) {
        g.mController = 3;
        g.mGamepadDescr = "OUYA";
      } else if (has(d, "LOGITECH F710 GAMEPAD") && g.mOS == 1) {
        g.mController = 1;
        g.mGamepadDescr = "LOGITECH";
      } else if (has(d, "LOGITECH")) {
        g.mController = 2;
        g.mGamepadDescr = "LOGITECH";
      } else if (has(d, "PLAYSTATION") || has(d, "PS3") || has(d, "PS4")) {
        g.mController = 4;
        g.mGamepadDescr = "PSX";
      } else {
        g.mController = 2;
        g.mGamepadDescr = has(d, "NVIDIA") ? "NVIDIA" : has(d, "XBOX") ? "XBOX" : "";
      }
    } else {
      // A pad that says nothing of itself: the platform's usual way of playing.
      g.mController = g.mOS == 2 ? 2 : g.mOS == 3 ? 3 : 0;
    }
  }
  debug_message(world, g, controller_name(g.mController));
}

}  // namespace tv
