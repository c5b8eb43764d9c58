#pragma once
// The day's puzzle: one code per calendar day (UTC), the same for everyone, worked out
// from the date alone with integer sums, so that every build gives every player the
// same puzzle on the same day. Monday to Friday it is of medium difficulty, on Saturday
// and Sunday hard. The day's codes are of version 1; a newer version may take over only
// from a day after it ships, so that no day's code ever changes.
#include <optional>
#include <string_view>

#include "maker/code.h"

namespace maker {

struct Date {
  int year = 0, month = 0, day = 0;
};

// A date of the years 1 to 9999 of the Gregorian calendar, written YYYY-MM-DD.
std::optional<Date> read_date(std::string_view text);
bool valid_date(const Date& date);

// Days from 1970-01-01 (negative before it).
long long days_from_epoch(const Date& date);

// The day's code; none for a date that is not valid_date().
std::optional<PuzzleCode> daily_code(const Date& date);
std::optional<PuzzleCode> daily_code(int year, int month, int day);

}  // namespace maker
