#pragma once
// The check the kept attempt's file carries, and the identity of a puzzle file: a 64-bit
// FNV-1a sum, written as sixteen hexadecimal digits. It finds damage and tells files
// apart; it guards against no one.
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

constexpr std::uint64_t kCheckSeed = 0xcbf29ce484222325ull;

// The sum of `bytes` continued from `sum` (kCheckSeed for a start).
std::uint64_t check_sum(std::string_view bytes, std::uint64_t sum = kCheckSeed);
std::string check_text(std::uint64_t sum);

}  // namespace tv
