#pragma once
// The replay tool: runs the game headless from a script of input and writes state
// dumps and screenshots.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/services.h"

namespace replay {

struct Command {
  enum class Type { Frames, Key, Pad, Pointer, PointerMove, Click, Dump, Shot, Close, Paste, Clipboard } type;
  int line = 0;
  int count = 0;           // frames
  int key = 0;             // rt::Key
  int slot = 0;            // pad slot
  std::string action;      // down / up / tap / connect / lose / button / axis
  int button = 0;
  char axis = 'x';
  double value = 0;
  double x = 0, y = 0;
  std::string text;        // file name, pad description, text pasted
};

struct ScriptError {
  int line = 0;
  std::string message;
};

std::variant<std::vector<Command>, ScriptError> parse_script(std::istream& in);

struct Options {
  std::optional<std::string> assets;
  std::optional<std::string> storage;
  std::string platform = "unknown";
  std::optional<std::string> device;
  std::uint64_t seed = 1;
  // Today for the game, in UTC; a fixed day, so that a replay gives the same day's puzzle.
  rt::CalendarDate date{2027, 1, 4};
  std::string script;
};

// Reads the command line; an error text when it cannot be read.
std::variant<Options, std::string> parse_arguments(const std::vector<std::string>& args);

// Runs a parsed script; returns the exit status (0, or 1 when a file cannot be written).
int run_script(const Options& options, const std::string& assets_folder,
               const std::vector<Command>& commands, std::ostream& err);

// The whole tool: arguments, script, run. `executable` locates the default assets.
int replay_main(const std::vector<std::string>& args, const std::string& executable,
                std::istream& standard_input, std::ostream& err);

}  // namespace replay
