// Platform detection and the choice of control scheme from a pad's description.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "input/control_scheme.h"
#include "runtime/world.h"

namespace {

// The debug sink has to be in the platform before the world takes it over, so the world is built
// last, through a pointer. The sink holds this object's address, so a Machine must stay where it
// was made.
struct Machine {
  rt::SilentAudio audio;
  std::unique_ptr<rt::World> world;
  tv::Globals g;
  std::vector<std::string> lines;

  explicit Machine(rt::Platform p = {}) {
    p.debug_sink = [this](std::string_view l) { lines.emplace_back(l); };
    world = std::make_unique<rt::World>(rt::Assets{}, rt::Storage{}, audio, std::move(p));
  }
  // A pad with this description in slot 2, the one that just answered.
  void pad(const std::string& description) {
    rt::Input in;
    in.pads[2].connected = true;
    in.pads[2].description = description;
    world->run_frame(in);
    // set_controller finds the description through this remembered slot; a connected pad alone
    // would not be enough.
    g.mGamepadID = 2;
  }
};

rt::Platform android(std::optional<std::string> device) {
  rt::Platform p;
  p.kind = rt::PlatformKind::Android;
  // No name leaves device_info at its default, while an empty name still makes an entry, so the
  // two are separate cases.
  if (device) p.device_info = std::map<std::string, std::string>{{"DEVICE", *device}};
  return p;
}

TEST(ControlScheme, PlatformKinds) {
  struct Case { rt::Platform platform; int os; const char* name; };
  rt::Platform windows;
  windows.kind = rt::PlatformKind::Windows;
  // cardhu has to match as a whole, so cardhu_2 stays ordinary Android, while a name that begins
  // with ouya is enough whatever follows. Case is ignored in both.
  const Case cases[] = {
      {rt::Platform{}, 0, "UNKNOWN"},          {windows, 1, "WINDOWS"},
      {android(std::nullopt), 2, "ANDROID"},   {android("pixel"), 2, "ANDROID"},
      {android("cardhu"), 3, "OUYA"},          {android("CarDHU"), 3, "OUYA"},
      {android("cardhu_2"), 2, "ANDROID"},     {android("OUYA_1_1"), 3, "OUYA"},
      {android("Ouyaphone"), 3, "OUYA"},       {android("ouy"), 2, "ANDROID"},
      {android(""), 2, "ANDROID"},
  };
  for (const auto& k : cases) {
    Machine m(k.platform);
    m.g.mDebug = 1;
    tv::set_OS(*m.world, m.g);
    EXPECT_EQ(m.g.mOS, k.os);
    EXPECT_EQ(tv::get_OS_name(m.g), k.name);
    EXPECT_EQ(m.lines, (std::vector<std::string>{"DEBUG : set_OS()", std::string("DEBUG : OS = ") + k.name}));
  }
  // Android without a "DEVICE" entry is an ordinary Android device.
  rt::Platform no_entry;
  no_entry.kind = rt::PlatformKind::Android;
  // This value would count as OUYA under DEVICE, so the result 2 shows that MODEL is not
  // consulted.
  no_entry.device_info = std::map<std::string, std::string>{{"MODEL", "ouya"}};
  Machine m(no_entry);
  tv::set_OS(*m.world, m.g);
  EXPECT_EQ(m.g.mOS, 2);
}

TEST(ControlScheme, PadDescriptionsAreTestedInOrderWithoutRegardToCase) {
  struct Case { std::string description; int os; int scheme; const char* family; };
  // An F710 gets scheme 1 on Windows (os 1) but 2 under os 0 and 2, and another Logitech model
  // gets 2 on Windows too. An unknown pad takes scheme 2 with no family, unlike an empty
  // description, which falls back on the platform.
  const Case cases[] = {
      {"OUYA Game Controller", 0, 3, "OUYA"},
      {"Logitech OUYA pad", 1, 3, "OUYA"},  // OUYA is tested first
      {"Logitech F710 Gamepad", 1, 1, "LOGITECH"},
      {"logitech f710 gamepad", 1, 1, "LOGITECH"},
      {"Logitech F710 Gamepad", 2, 2, "LOGITECH"},
      {"Logitech F710 Gamepad", 0, 2, "LOGITECH"},
      {"Logitech Dual Action", 1, 2, "LOGITECH"},
      {"Sony PlayStation(R)3 Controller", 0, 4, "PSX"},
      {"PS4 Controller", 0, 4, "PSX"},
      {"ps3 pad", 0, 4, "PSX"},
      {"NVIDIA Controller v01.04", 2, 2, "NVIDIA"},
      {"Xbox 360 Controller", 0, 2, "XBOX"},
      {"Generic USB Joystick", 0, 2, ""},
      // No description: the platform's usual scheme.
      {"", 0, 0, ""},
      {"", 1, 0, ""},
      {"", 2, 2, ""},
      {"", 3, 3, ""},
  };
  // The line each scheme leaves in the debug output.
  const char* const kSchemeLine[] = {"DEBUG : Controller KEYBOARD", "DEBUG : Controller 1234 LOGITECH",
                                     "DEBUG : Controller XYAB", "DEBUG : Controller OUYA",
                                     "DEBUG : Controller PSX"};
  for (const auto& k : cases) {
    Machine m;
    // mOS is set directly, not through set_OS, whose own debug lines would break the exact
    // comparison below.
    m.g.mOS = k.os;
    m.g.mDebug = 1;
    m.pad(k.description);
    tv::set_controller(*m.world, m.g, tv::kSchemeFromPad);
    EXPECT_EQ(m.g.mController, k.scheme) << k.description << " os " << k.os;
    EXPECT_EQ(m.g.mGamepadDescr, k.family) << k.description << " os " << k.os;
    EXPECT_EQ(m.lines, (std::vector<std::string>{"DEBUG : set_controller()", kSchemeLine[k.scheme]}))
        << k.description << " os " << k.os;
  }
}

TEST(ControlScheme, KeyboardAndPointerSourcesIgnoreThePads) {
  Machine m;
  m.g.mDebug = 1;
  m.pad("Xbox 360 Controller");
  // A family is put in beforehand so that its clearing shows. Had the pad been read, the scheme
  // would be 2.
  m.g.mGamepadDescr = "XBOX";
  tv::set_controller(*m.world, m.g, tv::kSchemeKeyboard);
  EXPECT_EQ(m.g.mController, 0);
  EXPECT_EQ(m.g.mGamepadDescr, "");
  m.g.mGamepadDescr = "XBOX";
  tv::set_controller(*m.world, m.g, tv::kSchemePointer);
  EXPECT_EQ(m.g.mController, 5);
  EXPECT_EQ(m.g.mGamepadDescr, "");
  EXPECT_EQ(m.lines.back(), "DEBUG : Controller MOUSETOUCH");
  tv::set_controller(*m.world, m.g, tv::kSchemeKeyboard);
  EXPECT_EQ(m.lines.back(), "DEBUG : Controller KEYBOARD");
}

TEST(ControlScheme, NoRememberedPadCountsAsAPadWithoutDescription) {
  for (int os : {0, 1, 2, 3}) {
    Machine m;
    m.pad("Xbox 360 Controller");
    // The pad stays connected in the world, but without a remembered slot its description must not
    // be read, or scheme 2 would come out for each os.
    m.g.mGamepadID = -1;
    m.g.mOS = os;
    tv::set_controller(*m.world, m.g, 0);
    // The usual schemes of Android and OUYA have the same numbers as their os, 2 and 3, so os
    // serves as the expected value.
    EXPECT_EQ(m.g.mController, os <= 1 ? 0 : os) << os;
    EXPECT_EQ(m.g.mGamepadDescr, "");
  }
}

}  // namespace
