#pragma once
// Puzzle codes: a short text that names one made puzzle, so that anyone who types it
// gets the same board on any build, today and after later changes to the maker.
//
// A code is written in 31 symbols, the digits 2 to 9 and the letters but I, L and O, so
// that none is taken for another (0 and O, 1, I and L); case is ignored and one dash may
// stand anywhere between the symbols. The first symbol is the maker's version and says
// how the rest reads, so that a later version may change everything after it. Version 1
// ("A") writes eight symbols: the version, six that hold the difficulty and the seed
// (scrambled, so that neighbouring seeds do not give look-alike codes), and a check
// symbol that catches any one wrong symbol and any two swapped. It is printed as
// "A7QX-3M2K".
#include <cstdint>
#include <string>
#include <string_view>

namespace maker {

enum class Difficulty : std::uint8_t { Easy, Medium, Hard };
inline constexpr int kDifficulties = 3;

// "easy", "medium", "hard".
const char* difficulty_name(Difficulty d);
// Reads a difficulty's name (lower case, as difficulty_name writes it).
bool parse_difficulty(std::string_view text, Difficulty& out);

struct PuzzleCode {
  int version = 1;
  Difficulty difficulty = Difficulty::Easy;
  std::uint32_t seed = 0;
  bool operator==(const PuzzleCode&) const = default;
};

// The version the maker gives new codes.
inline constexpr int kCurrentVersion = 1;
// Seeds of version 1, per difficulty: 0 to kSeedsV1 - 1.
inline constexpr std::uint32_t kSeedsV1 = 295'834'560;
inline constexpr std::string_view kCodeSymbols = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr int kLongestCode = 10;  // symbols, in any version

// True for a version this build can make, a difficulty and a seed in its range.
bool valid(const PuzzleCode& code);

// The code's text, upper case with its dash; empty for a code that is not valid().
std::string code_text(const PuzzleCode& code);

enum class CodeError { None, Length, Character, Version, Check };

struct CodeReading {
  CodeError error = CodeError::None;
  PuzzleCode code;      // when error is None
  std::string message;  // when it is not: what is wrong, for a person
};

// Reads a typed or pasted code. Blanks before and after it are left out; anything else
// that is not a symbol of codes (or a second dash) is an error, and so is a code whose
// version this build does not know, whose length is not its version's, or whose check
// symbol does not match.
CodeReading read_code(std::string_view text);

}  // namespace maker
