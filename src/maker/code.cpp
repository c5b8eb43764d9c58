/*
 * Converts between a puzzle code and its eight printed symbols. Writing packs seed and difficulty
 * into one number, scrambles it, splits it into six digits of base 31 and adds the version in
 * front and the check symbol behind. Reading runs the same steps backwards after checking
 * characters, version, length and check symbol, in that order for the last three. Both directions
 * must keep the same round keys, weights and symbol order, or codes already passed on would name
 * other boards.
 */
#include "maker/code.h"

#include <array>

namespace maker {
namespace {

constexpr int kBase = static_cast<int>(kCodeSymbols.size());  // 31, a prime: see check_value
constexpr int kV1Symbols = 8;
constexpr int kV1Payload = 6;
constexpr std::uint32_t kV1Values = 887'503'681;  // 31^6, what six symbols hold
// Multiplied in 64 bits, so that a larger seed count could not wrap around and pass.
static_assert(std::uint64_t{kSeedsV1} * kDifficulties <= kV1Values);

// The first symbol of a version's codes: version 1 is "A", the ninth symbol.
constexpr int kFirstVersionSymbol = 8;

// A Feistel network over 30 bits; walking the cycle until the value falls below 31^6
// makes it a one-to-one scramble of the values six symbols hold.
constexpr std::array<std::uint32_t, 4> kRoundKeys = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au};

// The result is cut to the 15 bits of one half. It need not be reversible, since feistel only XORs
// it onto the other half.
std::uint32_t round_value(std::uint32_t half, std::size_t round) {
  std::uint32_t x = half * 0x9E3779B1u + kRoundKeys[round];
  x ^= x >> 15;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  return x & 0x7FFFu;
}

std::uint32_t feistel(std::uint32_t v, bool forward) {
  std::uint32_t left = v >> 15, right = v & 0x7FFFu;
  for (std::size_t i = 0; i < kRoundKeys.size(); ++i) {
    if (forward) {
      const std::uint32_t next = left ^ round_value(right, i);
      left = right;
      right = next;
    } else {
      // Backwards the round keys are taken from last to first. The half that a round left
      // unchanged now stands on the left, so the same round value comes out and the second XOR
      // cancels the first.
      const std::size_t r = kRoundKeys.size() - 1 - i;
      const std::uint32_t previous = right ^ round_value(left, r);
      right = left;
      left = previous;
    }
  }
  return (left << 15) | right;
}

std::uint32_t scramble(std::uint32_t v, bool forward) {
  // v must be below 31^6 on entry. The network permutes the 2^30 values, so repeating it comes
  // back to v at the latest, and the loop ends. About 83 in 100 values are in range after one
  // pass.
  do {
    v = feistel(v, forward);
  } while (v >= kV1Values);
  return v;
}

// Weights 1, 2, ... n on the symbols, the check symbol last: the sum is a multiple of
// 31. As 31 is prime and no weight reaches it, one wrong symbol changes the sum, and so
// do two swapped ones (their weights differ).
int weighted_sum(const int* values, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum = (sum + (i + 1) * values[i]) % kBase;
  return sum;
}

int check_value(const int* values, int count) {
  const int sum = weighted_sum(values, count);
  // With seven symbols before it the check symbol has weight 8: for a sum of 5 it is 11, as 5 + 8
  // * 11 = 93 = 3 * 31.
  for (int c = 0; c < kBase; ++c) {
    if ((sum + (count + 1) * c) % kBase == 0) return c;
  }
  return 0;  // never: count + 1 is below 31 and so has an inverse
}

// The value is the symbol's place in kCodeSymbols: "2" is 0, "9" is 7 and "A" is 8. Small letters
// count as capitals, and -1 marks a character that is no symbol.
int symbol_value(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::size_t at = kCodeSymbols.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

CodeReading failure(CodeError error, std::string message) {
  CodeReading r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

}  // namespace

const char* difficulty_name(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return "easy";
    case Difficulty::Medium: return "medium";
    case Difficulty::Hard: return "hard";
  }
  return "easy";
}

bool parse_difficulty(std::string_view text, Difficulty& out) {
  for (int i = 0; i < kDifficulties; ++i) {
    const auto d = static_cast<Difficulty>(i);
    if (text == difficulty_name(d)) {
      out = d;
      return true;
    }
  }
  return false;
}

bool valid(const PuzzleCode& code) {
  return code.version == 1 && static_cast<int>(code.difficulty) < kDifficulties && code.seed < kSeedsV1;
}

std::string code_text(const PuzzleCode& code) {
  if (!valid(code)) return {};
  int values[kV1Symbols];
  values[0] = kFirstVersionSymbol + code.version - 1;
  // The difficulty is the remainder by 3: seed 10 on Hard packs to 32, and read_code gets 32 % 3 =
  // 2 and 32 / 3 = 10 back. The largest packed value is 31^6 - 2, so scramble's precondition
  // holds.
  std::uint32_t payload = scramble(code.seed * kDifficulties + static_cast<std::uint32_t>(code.difficulty), true);
  // Filled from the back, so that the most significant digit comes first, as read_code expects.
  for (int i = kV1Payload; i >= 1; --i) {
    values[i] = static_cast<int>(payload % kBase);
    payload /= kBase;
  }
  values[kV1Symbols - 1] = check_value(values, kV1Symbols - 1);
  std::string text;
  for (int i = 0; i < kV1Symbols; ++i) {
    if (i == kV1Symbols / 2) text.push_back('-');
    text.push_back(kCodeSymbols[static_cast<std::size_t>(values[i])]);
  }
  return text;
}

CodeReading read_code(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  int values[kLongestCode];
  int count = 0, dashes = 0;
  for (char c : text) {
    if (c == '-') {
      if (++dashes > 1) return failure(CodeError::Character, "a puzzle code has at most one dash");
      continue;
    }
    const int v = symbol_value(c);
    if (v < 0) {
      const bool printable = c > ' ' && c <= '~';
      return failure(CodeError::Character,
                     (printable ? std::string("'") + c + "' is not used in puzzle codes"
                                : std::string("a puzzle code holds only letters and digits")) +
                         ": they are written with the digits 2 to 9 and the letters but I, L and O");
    }
    // Tested before the store, since values has room for just kLongestCode symbols.
    if (count == kLongestCode) {
      return failure(CodeError::Length, "a puzzle code has at most " + std::to_string(kLongestCode) + " letters and digits");
    }
    values[count++] = v;
  }
  if (count == 0) return failure(CodeError::Length, "no puzzle code given");
  // The version is judged before the length, because another version may have another length; such
  // a code is then reported as a version problem and not as a wrong count.
  const int version = values[0] - kFirstVersionSymbol + 1;
  if (version != 1) {
    return failure(CodeError::Version, std::string("a puzzle code of this game begins with A, not ") +
                                           kCodeSymbols[static_cast<std::size_t>(values[0])] +
                                           " (a typo, or a code of a newer version of the game)");
  }
  if (count != kV1Symbols) {
    return failure(CodeError::Length, "a puzzle code beginning with A has " + std::to_string(kV1Symbols) +
                                          " letters and digits, this one " + std::to_string(count));
  }
  if (weighted_sum(values, kV1Symbols) != 0) {
    return failure(CodeError::Check, "the code does not check out: a letter or digit is wrong, or two are swapped");
  }
  std::uint32_t payload = 0;
  for (int i = 1; i <= kV1Payload; ++i) payload = payload * kBase + static_cast<std::uint32_t>(values[i]);
  // Six digits of base 31 stay below 31^6, as scramble requires.
  const std::uint32_t plain = scramble(payload, false);
  if (plain >= kSeedsV1 * kDifficulties) {
    // The one value six symbols hold that names no puzzle.
    return failure(CodeError::Check, "the code does not check out: a letter or digit is wrong, or two are swapped");
  }
  CodeReading r;
  r.code.version = version;
  r.code.difficulty = static_cast<Difficulty>(plain % kDifficulties);
  r.code.seed = plain / kDifficulties;
  return r;
}

}  // namespace maker
