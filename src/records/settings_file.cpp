#include "records/settings_file.h"

#include "state/debug.h"

namespace tv {
namespace {

constexpr const char* kDefaultSettings = "1111";
constexpr std::size_t kSettingsRead = 4;
// Only the first line counts, and only its first four characters are read; a first line
// past this length is damaged and cut, and the file written back at this length.
constexpr std::size_t kLongestLineKept = 64;
constexpr rt::ReadLimits kSettingsFileRead{1, kLongestLineKept, kLongestLineKept + 2};

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

int settings_digit(const std::string& settings, int i) {
  if (i < 1 || static_cast<std::size_t>(i) > settings.size()) return 1;
  const char ch = settings[static_cast<std::size_t>(i) - 1];
  return is_digit(ch) ? ch - '0' : 1;
}

void load_settings(ControllerState& c) {
  rt::Storage& storage = c.world().storage();
  if (!storage.exists(c.mSettingsFile)) {
    c.mSettings = kDefaultSettings;
    save_settings(c);
    return;
  }
  bool cut = false;
  const auto lines = storage.read_lines(c.mSettingsFile, kSettingsFileRead, &cut);
  if (!lines) {
    debug_message(c.world(), c.g(), "settings file unreadable, defaults kept");
    c.mSettings = kDefaultSettings;
    return;
  }
  std::string s = lines->empty() ? std::string() : lines->front();
  bool write = cut;
  if (s.size() == 3) {
    s += "1";
    write = true;
  } else if (s.size() < 3) {
    s = kDefaultSettings;
    write = true;
  }
  // The characters that are read hold digits from here on; the rest is kept as it was
  // until the next write.
  for (std::size_t k = 0; k < kSettingsRead; ++k) {
    if (!is_digit(s[k])) s[k] = '1';
  }
  c.mSettings = s;
  if (write) save_settings(c);
}

void save_settings(ControllerState& c) {
  if (!c.world().storage().write_lines(c.mSettingsFile, {c.mSettings})) {
    debug_message(c.world(), c.g(), "settings file not written, settings kept in memory");
  }
}

}  // namespace tv
