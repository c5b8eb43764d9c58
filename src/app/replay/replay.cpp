/*
 * Plays a text script of input against the game without a window. The arguments are read first,
 * then the assets are located, then the whole script is parsed; only after that does the game
 * start. Most commands merely change the input state, which the game meets when a later `frames`
 * command runs it. Dumps and screenshots write out the state at their place in the script. The
 * exit code is 2 for bad arguments or a bad script, 1 when the assets are not found or an output
 * file cannot be written, and 0 otherwise.
 */
#include "app/replay/replay.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "game/game.h"
#include "maker/daily.h"
#include "runtime/headless/headless.h"

namespace replay {
namespace {

// Splits at any white space, a carriage return included, so a blank line with a CR LF ending has
// no words.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The number must fill the whole word: "12x", "+5" and values too large for an int are refused.
// `out` may have been changed even when the result is false.
bool to_int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// std::stod throws on a word without a number or out of range, and takes "inf" and "nan", which
// the finite test then refuses. `used` catches trailing characters, as in "1.5x".
bool to_double(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool is_press_action(const std::string& a) { return a == "down" || a == "up" || a == "tap"; }

// The rest of the line after the first n words, as written.
std::string rest_after_words(const std::string& line, int n) {
  // Each turn skips blanks and then one word. For "paste  a  b " and n = 1, pos goes 0, 5, 7 and
  // the result is "a  b": blanks inside stay, those at the end go. Too few words give an empty
  // string.
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  if (pos == std::string::npos) return "";
  std::string rest = line.substr(pos);
  rest.erase(rest.find_last_not_of(" \t") + 1);
  return rest;
}

// Fills `c` and returns nothing, or returns the message for the first mistake, leaving `c` partly
// filled. The line must hold at least one word outside its comment, since w[0] is read unchecked;
// parse_script skips the others.
std::optional<std::string> parse_line(const std::string& raw, int number, Command& c) {
  // The comment is cut before anything else, so no text or file name can contain '#'.
  std::string line = raw.substr(0, raw.find('#'));
  // rest_after_words trims only blanks and tabs, so a carriage return left here would end up in
  // pasted texts and file names.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto w = words_of(line);
  c.line = number;
  const std::string& verb = w[0];
  if (verb == "frames") {
    if (w.size() != 2 || !to_int(w[1], c.count) || c.count < 1) return "frames needs a count of at least 1";
    c.type = Command::Type::Frames;
  } else if (verb == "key") {
    if (w.size() != 3) return "key needs a name and down, up or tap";
    auto k = rt::key_from_name(w[1]);
    if (!k) return "unknown key '" + w[1] + "'";
    if (!is_press_action(w[2])) return "key action must be down, up or tap";
    c.type = Command::Type::Key;
    c.key = static_cast<int>(*k);
    c.action = w[2];
  } else if (verb == "pad") {
    // The slot is checked here because run_script uses it directly as an index.
    if (w.size() < 3 || !to_int(w[1], c.slot) || c.slot < 0 || c.slot >= rt::kPadSlots) {
      return "pad needs a slot from 0 to 15";
    }
    c.type = Command::Type::Pad;
    c.action = w[2];
    if (c.action == "connect") {
      // The description may contain blanks or be left out, which gives an empty one.
      c.text = rest_after_words(line, 3);
    } else if (c.action == "lose") {
      if (w.size() != 3) return "pad lose takes nothing more";
    } else if (c.action == "button") {
      if (w.size() != 5 || !to_int(w[3], c.button) || c.button < 1 || c.button > rt::kPadButtons) {
        return "pad button needs a number from 1 to 14 and down, up or tap";
      }
      if (!is_press_action(w[4])) return "pad button action must be down, up or tap";
      // `action` already holds "button", so down, up or tap travels in `text`.
      c.text = w[4];
    } else if (c.action == "axis") {
      if (w.size() != 5 || (w[3] != "x" && w[3] != "y") || !to_double(w[4], c.value) ||
          c.value < -1 || c.value > 1) {
        return "pad axis needs x or y and a value from -1 to 1";
      }
      c.axis = w[3][0];
    } else {
      return "unknown pad action '" + c.action + "'";
    }
  } else if (verb == "pointer") {
    // The number of words tells the two forms apart: two for an action, three for a position.
    if (w.size() == 2 && is_press_action(w[1])) {
      c.type = Command::Type::Pointer;
      c.action = w[1];
    } else if (w.size() == 3 && to_double(w[1], c.x) && to_double(w[2], c.y)) {
      c.type = Command::Type::PointerMove;
    } else {
      return "pointer needs X Y, or down, up or tap";
    }
  } else if (verb == "click") {
    if (w.size() != 3 || !to_double(w[1], c.x) || !to_double(w[2], c.y)) return "click needs X Y";
    c.type = Command::Type::Click;
  } else if (verb == "close") {
    if (w.size() != 1) return "close takes nothing more";
    c.type = Command::Type::Close;
  } else if (verb == "paste" || verb == "clipboard") {
    // The text is the rest of the line as written (blanks inside it kept).
    c.type = verb == "paste" ? Command::Type::Paste : Command::Type::Clipboard;
    // Taken from the line and not from the words, which would lose runs of blanks. The line was
    // not empty, so an empty result means that nothing follows the verb.
    c.text = rest_after_words(line, 1);
    if (c.text.empty()) return verb + " needs a text";
  } else if (verb == "dump" || verb == "shot") {
    if (w.size() < 2) return verb + " needs a file name";
    c.type = verb == "dump" ? Command::Type::Dump : Command::Type::Shot;
    // File names may contain blanks for the same reason.
    c.text = rest_after_words(line, 1);
  } else {
    return "unknown command '" + verb + "'";
  }
  return std::nullopt;
}

// Input changes that take effect at the next frame, and the releases of taps that
// follow the frame after.
class Driver {
 public:
  explicit Driver(rt::Headless& h) : h_(h) {}

  // Changes the input state at once, but no frame runs here. Several calls before the next frame
  // therefore all belong to that frame.
  void key(int k, const std::string& action) {
    auto& in = h_.input();
    if (action == "up") {
      in.key_held[k] = false;
      return;
    }
    // A press is noted only on the change from up to down, so a second "down" on a held key is no
    // new press.
    if (!in.key_held[k]) in.key_pressed[k] = true;
    in.key_held[k] = true;
    // The key is captured by value because the release runs after this call has returned.
    if (action == "tap") after_.push_back([k](rt::Input& i) { i.key_held[k] = false; });
  }

  // Follows the same rules as key(), for one button of one pad.
  void button(int slot, int b, const std::string& action) {
    auto& pad = h_.input().pads[slot];
    if (action == "up") {
      pad.held[b] = false;
      return;
    }
    if (!pad.held[b]) pad.pressed[b] = true;
    pad.held[b] = true;
    if (action == "tap") after_.push_back([slot, b](rt::Input& i) { i.pads[slot].held[b] = false; });
  }

  // Unlike keys, the pointer also has a flag for the moment of release. An "up" without a held
  // pointer does not set it.
  void pointer(const std::string& action) {
    auto& in = h_.input();
    if (action == "up") {
      if (in.pointer_held) in.pointer_released = true;
      in.pointer_held = false;
      return;
    }
    if (!in.pointer_held) in.pointer_pressed = true;
    in.pointer_held = true;
    if (action == "tap") {
      // The release must set both fields, as "up" does, or the end of a tap would go unnoticed.
      after_.push_back([](rt::Input& i) {
        i.pointer_held = false;
        i.pointer_released = true;
      });
    }
  }

  // Stops early once the game has ended and returns the number of frames really run. Frames run
  // singly so that releases can be applied between them: after a tap and "frames 3", the key is
  // held in the first frame and up in the other two.
  int frames(int n) {
    int ran = 0;
    for (; ran < n && !h_.world().ended(); ++ran) {
      h_.run(1);
      auto releases = std::move(after_);
      // A moved-from vector has no promised content, so it is emptied before new taps are queued.
      after_.clear();
      for (auto& r : releases) r(h_.input());
    }
    return ran;
  }

 private:
  rt::Headless& h_;
  std::vector<std::function<void(rt::Input&)>> after_;
};

// Turns the options into the platform the game sees. A device name given without a platform
// implies Android; "ouya" is Android with a default device name. For Windows the device option has
// no effect.
rt::Platform platform_for(const Options& o) {
  rt::Platform p;
  if (o.platform == "windows") {
    p.kind = rt::PlatformKind::Windows;
  } else if (o.platform == "android" || o.platform == "ouya" || (o.platform == "unknown" && o.device)) {
    p.kind = rt::PlatformKind::Android;
    std::string device = o.device.value_or(o.platform == "ouya" ? "ouya_1_1" : "");
    p.device_info = std::map<std::string, std::string>{{"DEVICE", device}};
  }
  p.debug_sink = [](std::string_view line) { std::cerr << line << '\n'; };
  // The date is copied into the function, which therefore does not depend on `o` staying alive.
  p.utc_today = [date = o.date]() -> std::optional<rt::CalendarDate> { return date; };
  return p;
}

// A day of the years 1 to 9999 written YYYY-MM-DD.
std::optional<rt::CalendarDate> date_of(const std::string& text) {
  const auto d = maker::read_date(text);
  if (!d) return std::nullopt;
  return rt::CalendarDate{d->year, d->month, d->day};
}

}  // namespace

// Stops at the first bad line and returns only that error, never a partial script. Blank and
// comment lines produce no command but are counted, so the numbers agree with a text editor.
std::variant<std::vector<Command>, ScriptError> parse_script(std::istream& in) {
  std::vector<Command> commands;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string body = raw.substr(0, raw.find('#'));
    if (words_of(body).empty()) continue;
    Command c{};
    if (auto problem = parse_line(raw, number, c)) return ScriptError{number, *problem};
    commands.push_back(std::move(c));
  }
  return commands;
}

// Returns the options, or a message as a string. The one argument that is not an option is the
// script; a second one is refused.
std::variant<Options, std::string> parse_arguments(const std::vector<std::string>& args) {
  Options o;
  bool have_script = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it again as an argument. The next
    // argument is taken whatever it looks like, even if it begins with "--".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--assets" || a == "--storage" || a == "--platform" || a == "--device" || a == "--seed" ||
        a == "--date") {
      auto v = value();
      if (!v) return a + " needs a value";
      if (a == "--assets") o.assets = *v;
      else if (a == "--storage") o.storage = *v;
      else if (a == "--device") o.device = *v;
      else if (a == "--date") {
        const auto d = date_of(*v);
        if (!d) return std::string("--date needs a day written YYYY-MM-DD");
        o.date = *d;
      }
      else if (a == "--platform") {
        if (*v != "unknown" && *v != "windows" && *v != "android" && *v != "ouya") {
          return "--platform must be unknown, windows, android or ouya";
        }
        o.platform = *v;
      } else {
        std::uint64_t seed = 0;
        // Parsed as unsigned, so a minus sign is refused, as are trailing characters and values
        // beyond 64 bits.
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
        if (ec != std::errc() || p != v->data() + v->size()) return "--seed needs a whole number";
        o.seed = seed;
      }
    } else if (!have_script && (a == "-" || a.rfind("--", 0) != 0)) {
      // A lone "-" is accepted as a script name and makes replay_main read standard input.
      o.script = a;
      have_script = true;
    } else {
      return "unexpected argument '" + a + "'";
    }
  }
  if (!have_script) return std::string("no script given");
  return o;
}

// Runs the commands in order. A file that cannot be written is reported and makes the result 1,
// but the remaining commands still run.
int run_script(const Options& options, const std::string& assets_folder,
               const std::vector<Command>& commands, std::ostream& err) {
  namespace fs = std::filesystem;
  fs::path storage_folder;
  bool temporary = false;
  if (options.storage) {
    // A folder named by the caller is kept afterwards, so a later run can continue from it.
    storage_folder = *options.storage;
    std::error_code ec;
    fs::create_directories(storage_folder, ec);
  } else {
    std::random_device rd;
    // Two random numbers in the name keep runs at the same time out of each other's folder.
    storage_folder = fs::temp_directory_path() / ("torvelo-replay-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(storage_folder);
    temporary = true;
  }
  int status = 0;
  {
    // The inner block destroys the game and its world before the temporary folder is removed
    // below. `game` is declared first, so it outlives `h`, which was started from it.
    tv::Game game;
    rt::Headless h(rt::Assets::load(assets_folder), rt::Storage(storage_folder), platform_for(options),
                   options.seed);
    h.start(tv::game_start(game));
    Driver drive(h);
    bool closed = false;
    for (const Command& c : commands) {
      const bool ended = h.world().ended();
      switch (c.type) {
        case Command::Type::Frames:
          // After the end or a close no more frames run, but the other commands still do, so a
          // script can dump the final state.
          if (!ended && !closed) drive.frames(c.count);
          break;
        case Command::Type::Key:
          drive.key(c.key, c.action);
          break;
        case Command::Type::Pad: {
          auto& pad = h.input().pads[c.slot];
          if (c.action == "connect") {
            // Starts from a fresh state, so buttons and axes left over from an earlier connection
            // do not carry over.
            pad = rt::PadState{};
            pad.connected = true;
            pad.description = c.text;
            h.input().notices.push_back({"gamepad discovered", c.slot});
          } else if (c.action == "lose") {
            // Resetting the pad also lets go of everything held on it.
            pad = rt::PadState{};
            h.input().notices.push_back({"gamepad lost", c.slot});
          } else if (c.action == "button") {
            drive.button(c.slot, c.button, c.text);
          } else {
            (c.axis == 'x' ? pad.axis_x : pad.axis_y) = c.value;
          }
          break;
        }
        case Command::Type::PointerMove:
        case Command::Type::Click:
          // A click is a move followed by a tap, so the press is made at the new position.
          h.input().pointer_x = c.x;
          h.input().pointer_y = c.y;
          if (c.type == Command::Type::Click) drive.pointer("tap");
          break;
        case Command::Type::Pointer:
          drive.pointer(c.action);
          break;
        case Command::Type::Close:
          // As the window's close: the game is told it may end now, and no frame follows.
          if (!closed) h.world().suspend();
          closed = true;
          break;
        case Command::Type::Paste:
          // A paste both fills the clipboard and delivers the text as input; `clipboard` below
          // only fills it.
          h.set_clipboard(c.text);
          h.input().pasted = c.text;
          break;
        case Command::Type::Clipboard:
          h.set_clipboard(c.text);
          break;
        case Command::Type::Dump: {
          // The files as the game has them: what it handed its file writer is written first.
          h.world().writer().flush();
          std::ofstream out(c.text);
          nlohmann::json state = tv::dump_state(h.world(), game);
          // Null stands for no clipboard at all, which keeps it distinct from an empty text.
          state["clipboard"] = h.clipboard() ? nlohmann::json(*h.clipboard()) : nlohmann::json(nullptr);
          // Files and puzzle rows may hold any bytes: what is not UTF-8 is dumped replaced.
          out << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
          // A file that could not be opened also ends here, since writing to a failed stream does
          // nothing and leaves it failed.
          if (!out) {
            err << "line " << c.line << ": cannot write " << c.text << '\n';
            status = 1;
          }
          break;
        }
        case Command::Type::Shot:
          if (!rt::save_png(c.text, h.world().canvas().pixels())) {
            err << "line " << c.line << ": cannot write " << c.text << '\n';
            status = 1;
          }
          break;
      }
    }
  }
  if (temporary) {
    // With an error code, remove_all does not throw on a file it cannot delete, and the status of
    // the run stands.
    std::error_code ec;
    fs::remove_all(storage_folder, ec);
  }
  return status;
}

// Checks everything it can before starting the game: a mistake in the script's last line is
// reported without any command having run.
int replay_main(const std::vector<std::string>& args, const std::string& executable,
                std::istream& standard_input, std::ostream& err) {
  auto parsed = parse_arguments(args);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    err << "torvelo-replay: " << *problem << "\n"
        << "usage: torvelo-replay [--assets DIR] [--storage DIR] [--platform unknown|windows|android|ouya]"
           " [--device NAME] [--seed N] [--date YYYY-MM-DD] SCRIPT\n";
    return 2;
  }
  const Options& options = std::get<Options>(parsed);
  std::string assets_folder;
  if (options.assets) {
    assets_folder = *options.assets;
  } else {
    // Searched only when no folder was named; one given with --assets is used as it is, without
    // this lookup.
    auto candidates = rt::asset_candidates(executable, tv::kAppName);
    auto found = rt::find_assets(candidates, tv::kPuzzleFile);
    if (!found) {
      err << "torvelo-replay: cannot find the game's assets; looked in:\n";
      for (const auto& c : candidates) err << "  " << c.string() << '\n';
      return 1;
    }
    assets_folder = found->string();
  }
  // Declared outside the branch because `script` may point to it until parsing is done.
  std::ifstream file;
  std::istream* script = &standard_input;
  if (options.script != "-") {
    file.open(options.script);
    if (!file) {
      err << "torvelo-replay: cannot open script " << options.script << '\n';
      return 2;
    }
    script = &file;
  }
  auto commands = parse_script(*script);
  if (auto* bad = std::get_if<ScriptError>(&commands)) {
    err << "torvelo-replay: line " << bad->line << ": " << bad->message << '\n';
    return 2;
  }
  return run_script(options, assets_folder, std::get<std::vector<Command>>(commands), err);
}

}  // namespace replay
