#include "attempt/puzzle_identity.h"

#include <array>
#include <cstdio>

#include "attempt/check_sum.h"

namespace tv {

std::string puzzle_file_identity(const std::string& path) {
  // Through C's files, as the game reads the puzzles: the web build has no streams.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {};
  std::array<char, 8192> buffer;
  std::uint64_t sum = kCheckSeed;
  unsigned long long length = 0;
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
    sum = check_sum(std::string_view(buffer.data(), got), sum);
    length += got;
    if (got < buffer.size()) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) return {};
  return std::to_string(length) + "-" + check_text(sum);
}

}  // namespace tv
