/*
 * Works out the day's puzzle and the run of days solved from the platform's date and the table of
 * records. daily_status() ties it together: without a valid date or a code for it, it returns the
 * defaults, with dated false. Days are compared as date_text() strings, so a record's day must
 * have that same form.
 */
#include "made/daily_streak.h"

#include <set>

namespace tv {
namespace {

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

// For 1 March 2027 it tries 31 February and counts down to the 28th, which every month has.
maker::Date day_before(const maker::Date& d) {
  if (d.day > 1) return {d.year, d.month, d.day - 1};
  // The last day of the month before: the calendar's own rule says which it is.
  maker::Date last = d.month > 1 ? maker::Date{d.year, d.month - 1, 31} : maker::Date{d.year - 1, 12, 31};
  while (last.day > 28 && !maker::valid_date(last)) --last.day;
  return last;
}

int daily_streak(const std::map<std::string, MadeRecord>& table, const maker::Date& today) {
  std::set<std::string> days;
  for (const auto& [code, r] : table) {
    if (!r.day.empty()) days.insert(r.day);
  }
  maker::Date d = today;
  // An unsolved today does not break the run: with the 2nd and 3rd solved, the streak on the 4th
  // is 2.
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
