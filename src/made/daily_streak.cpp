#include "made/daily_streak.h"

#include <set>

namespace tv {
namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

std::string two(int v) { return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10); }

}  // namespace

std::optional<maker::Date> today(const rt::World& world) {
  const auto d = world.platform().today();
  if (!d) return std::nullopt;
  const maker::Date date{d->year, d->month, d->day};
  if (!maker::valid_date(date)) return std::nullopt;
  return date;
}

std::string date_text(const maker::Date& d) {
  return two(d.year / 100) + two(d.year % 100) + "-" + two(d.month) + "-" + two(d.day);
}

maker::Date day_before(const maker::Date& d) {
  if (d.day > 1) return {d.year, d.month, d.day - 1};
  if (d.month > 1) return {d.year, d.month - 1, days_in_month(d.year, d.month - 1)};
  return {d.year - 1, 12, 31};
}

int daily_streak(const std::map<std::string, MadeRecord>& table, const maker::Date& today) {
  std::set<std::string> days;
  for (const auto& [code, r] : table) {
    if (!r.day.empty()) days.insert(r.day);
  }
  maker::Date d = today;
  if (days.count(date_text(d)) == 0) d = day_before(d);
  int streak = 0;
  while (maker::valid_date(d) && days.count(date_text(d)) != 0) {
    ++streak;
    d = day_before(d);
  }
  return streak;
}

DailyStatus daily_status(const rt::World& world, const MadeRecords& records) {
  DailyStatus s;
  const auto date = today(world);
  if (!date) return s;
  const auto code = maker::daily_code(*date);
  if (!code) return s;
  s.dated = true;
  s.day = date_text(*date);
  s.code = maker::code_text(*code);
  const auto it = records.table.find(s.code);
  if (it != records.table.end()) s.solved = it->second.minimal ? 2 : 1;
  s.streak = daily_streak(records.table, *date);
  return s;
}

}  // namespace tv
