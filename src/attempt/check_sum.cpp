/*
 * Folds bytes into a running sum and spells it zero-padded.
 */
#include "attempt/check_sum.h"

#include <cstdio>

namespace tv {

std::uint64_t check_sum(std::string_view bytes, std::uint64_t sum) {
  for (const char ch : bytes) {
    // Unsigned first, or bytes from 0x80 could sign-extend into the high bits.
    sum ^= static_cast<unsigned char>(ch);
    sum *= 0x100000001b3ull;
  }
  return sum;
}

std::string check_text(std::uint64_t sum) {
  // Sixteen digits and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(sum));
  return text;
}

}  // namespace tv
