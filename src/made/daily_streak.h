#pragma once
// The day's puzzle as the index tells of it: today's date from the platform (UTC), the
// day's code, whether it is solved, and how many days in a row have been.
#include <map>
#include <optional>
#include <string>

#include "maker/daily.h"
#include "runtime/world.h"
#include "state/made_play.h"

namespace tv {

// Today by the platform's clock; none where it gives no date (or one the calendar lacks).
std::optional<maker::Date> today(const rt::World& world);
std::string date_text(const maker::Date& date);  // "2027-01-04"
maker::Date day_before(const maker::Date& date);

// Days in a row, ending today or, while today's is not solved yet, yesterday, on which
// that day's puzzle was solved on its day.
int daily_streak(const std::map<std::string, MadeRecord>& table, const maker::Date& today);

struct DailyStatus {
  bool dated = false;  // the platform gave a date: there is a day's puzzle
  std::string day;     // "2027-01-04"
  std::string code;    // its code, as printed
  int solved = 0;      // 0 not yet, 1 solved, 2 solved in its minimum
  int streak = 0;
};
DailyStatus daily_status(const rt::World& world, const MadeRecords& records);

}  // namespace tv
