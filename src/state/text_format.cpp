#include "state/text_format.h"

#include <algorithm>

namespace tv {
namespace {

std::string last_chars(const std::string& s, int n) {
  n = std::max(0, n);
  return s.size() <= static_cast<std::size_t>(n) ? s : s.substr(s.size() - static_cast<std::size_t>(n));
}

}  // namespace

std::string pad3(long long v) { return last_chars("000" + std::to_string(v), 3); }

std::string pad_zero5(long long v, int n) {
  return last_chars("00000" + std::to_string(v), std::min(n, 5));
}

std::string get_time(long long t) {
  if (t >= 999) return "XX:XX";
  // Negative times never arise in play; the floor keeps the text well formed regardless.
  long long minutes = t >= 0 ? t / 60 : -((-t + 59) / 60);
  return pad_zero5(minutes, 2) + ":" + pad_zero5(t - minutes * 60, 2);
}

std::string get_moves(long long m) { return m >= 999 ? "MAX" : std::to_string(m); }

}  // namespace tv
