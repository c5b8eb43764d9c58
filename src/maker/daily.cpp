#include "maker/daily.h"

namespace maker {
namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Days from 0001-01-01 to 1970-01-01.
constexpr long long kEpochFromYearOne = 719'162;

}  // namespace

bool valid_date(const Date& d) {
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= days_in_month(d.year, d.month);
}

std::optional<Date> read_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  Date d;
  if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day) || !valid_date(d)) return std::nullopt;
  return d;
}

long long days_from_epoch(const Date& date) {
  // Counted from March, so that the leap day ends a year.
  const long long y = date.year - (date.month <= 2 ? 1 : 0);
  const long long era = y / 400;  // y is at least 0 for the years 1 to 9999
  const long long year_of_era = y - era * 400;
  const long long m = date.month > 2 ? date.month - 3 : date.month + 9;
  const long long day_of_year = (153 * m + 2) / 5 + date.day - 1;
  const long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146'097 + day_of_era - 719'468;
}

std::optional<PuzzleCode> daily_code(const Date& date) {
  if (!valid_date(date)) return std::nullopt;
  const long long days = days_from_epoch(date);
  const long long weekday = ((days % 7) + 7 + 4) % 7;  // 0 Sunday: 1970-01-01 was a Thursday
  PuzzleCode code;
  code.version = 1;
  code.difficulty = weekday == 0 || weekday == 6 ? Difficulty::Hard : Difficulty::Medium;
  // One seed per day, none twice in the calendar's 3.65 million days: 48271 has no
  // factor in common with the number of seeds.
  const long long day = days + kEpochFromYearOne;
  code.seed = static_cast<std::uint32_t>((day * 48'271 + 20'270'101) % kSeedsV1);
  return code;
}

std::optional<PuzzleCode> daily_code(int year, int month, int day) { return daily_code(Date{year, month, day}); }

}  // namespace maker
