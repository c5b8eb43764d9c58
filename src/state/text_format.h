#pragma once
// Number and time texts used across the game.
#include <string>

namespace tv {

// The last three characters of "000" and v: 5 -> "005", 1234 -> "234".
std::string pad3(long long v);
// The last n characters (n at most 5) of "00000" and v: (7, 2) -> "07".
std::string pad_zero5(long long v, int n);
// Seconds as "MM:SS"; "XX:XX" from 999 on.
std::string get_time(long long t);
// "MAX" from 999 on, else the number.
std::string get_moves(long long m);

}  // namespace tv
