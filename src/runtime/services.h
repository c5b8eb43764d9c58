#pragma once
// What the game asks of the machine beyond drawing and input: sound, the window,
// platform facts, a debug output and random numbers.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input.h"

namespace rt {

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts a track looping; a track already playing is left playing.
  virtual void play_loop(const std::string& track, double volume, int priority) = 0;
  virtual void set_volume(const std::string& track, double volume) = 0;
  virtual void stop_all() = 0;
  // The track playing (the last one started), for dumps and tests.
  virtual std::optional<std::string> current_track() const = 0;
  virtual double current_volume() const = 0;
};

// Keeps what was asked and plays nothing: the headless backend's sound, and the
// desktop's when no device opens.
class SilentAudio : public Audio {
 public:
  void play_loop(const std::string& track, double volume, int priority) override;
  void set_volume(const std::string& track, double volume) override;
  void stop_all() override;
  std::optional<std::string> current_track() const override { return track_; }
  double current_volume() const override { return volume_; }

 private:
  std::optional<std::string> track_;
  double volume_ = 0;
};

enum class PlatformKind { Other = 0, Windows = 1, Android = 2 };

// When the world's file writer writes what it is handed: at once, at a flush, or on a
// thread of its own (runtime/file_writer.h).
enum class FileWrites { at_once, at_flush, on_thread };
// A day of the calendar: year, month 1-12, day 1-31.
struct CalendarDate {
  int year = 0, month = 0, day = 0;
  bool operator==(const CalendarDate&) const = default;
};

// A line for the player to keep or pass on. Where the game runs in a page, `fragment`
// (what follows "#" in an address) goes after the page's own address, so that the line
// leads back to the same place.
struct SharedText {
  std::string text;
  std::string fragment;
  bool operator==(const SharedText&) const = default;
};

struct Platform {
  PlatformKind kind = PlatformKind::Other;
  // Android's device information ("DEVICE" -> name); absent on the desktop.
  std::optional<std::map<std::string, std::string>> device_info;
  bool fullscreen = false;       // the backend applies changes at the end of the frame
  FileWrites file_writes = FileWrites::at_once;
  bool system_pointer_hidden = false;
  std::string pointer_sprite;  // the image the game draws at the pointer; empty for none
  // False where the pointer is a finger, which leaves nothing on the screen for the image
  // to mark: the backend's say, whatever the game asks.
  bool pointer_image_shown = true;
  // The keys that do something on the screen as it is now, for a backend that can put
  // buttons of its own beside the view; empty where the game wants none.
  std::vector<Key> offered_keys;
  std::function<void(std::string_view)> debug_sink;

  // Where the few messages meant for the person running the game go; standard error
  // when unset.
  std::function<void(std::string_view)> error_sink;

  // Today's date in UTC by the machine's clock; unset where the backend gives none (the
  // headless one takes a fixed date from whoever runs it, so that runs repeat).
  std::function<std::optional<CalendarDate>()> utc_today;
  // The clipboard, or the system's share sheet where the backend has one.
  std::function<void(const SharedText&)> share_sink;
  // Asks for the clipboard's text, which comes in a later frame as Input::pasted.
  std::function<void()> paste_sink;
  // What followed "#" in the address the page was opened with; empty outside a page.
  std::string address_fragment;

  std::optional<CalendarDate> today() const { return utc_today ? utc_today() : std::nullopt; }
  void share(const SharedText& shared) {
    last_shared = shared;
    if (share_sink) share_sink(shared);
  }
  void ask_paste() const {
    if (paste_sink) paste_sink();
  }
  std::optional<SharedText> last_shared;  // for dumps and tests

  void debug_line(std::string_view line) const {
    if (debug_sink) debug_sink(line);
  }
  // Each distinct message once per run, however often its cause comes back.
  void warn_once(std::string_view line);
  std::set<std::string, std::less<>> warned;  // the messages said so far
};

// Random integers from a seeded source; the same seed gives the same numbers everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  // Inclusive at both ends; lo > hi are swapped.
  int range(int lo, int hi);

 private:
  std::uint64_t next();
  std::uint64_t state_ = 0;
};

}  // namespace rt
