// The day's puzzle on the index: the day before any day, and the days in a row.
#include <gtest/gtest.h>

#include "made/daily_streak.h"

namespace {

TEST(DailyStreak, TheDayBefore) {
  struct Case { maker::Date day, before; };
  const Case cases[] = {
      {{2027, 1, 5}, {2027, 1, 4}},   {{2027, 1, 1}, {2026, 12, 31}}, {{2028, 3, 1}, {2028, 2, 29}},
      {{2027, 3, 1}, {2027, 2, 28}},  {{2100, 3, 1}, {2100, 2, 28}},  {{2000, 3, 1}, {2000, 2, 29}},
      {{2027, 5, 1}, {2027, 4, 30}},
  };
  for (const auto& c : cases) {
    const maker::Date got = tv::day_before(c.day);
    EXPECT_EQ(tv::date_text(got), tv::date_text(c.before)) << tv::date_text(c.day);
  }
  EXPECT_EQ(tv::date_text({987, 6, 5}), "0987-06-05");
}

TEST(DailyStreak, DaysInARowSolvedOnTheirDay) {
  auto table = [](std::vector<std::string> days) {
    std::map<std::string, tv::MadeRecord> t;
    int n = 0;
    for (const auto& d : days) t["CODE" + std::to_string(n++)] = {40, 60, false, d};
    t["TYPED"] = {40, 60, false, ""};  // solved, but never as its day's puzzle
    return t;
  };
  const maker::Date today{2027, 1, 4};
  struct Case { std::vector<std::string> days; int streak; };
  const Case cases[] = {
      {{}, 0},
      {{"2027-01-04"}, 1},
      {{"2027-01-03", "2027-01-02"}, 2},  // today not solved yet: the run up to yesterday holds
      {{"2027-01-04", "2027-01-03", "2027-01-01"}, 2},
      {{"2027-01-02"}, 0},                // yesterday missed
      {{"2027-01-04", "2027-01-03", "2027-01-02", "2027-01-01", "2026-12-31"}, 5},
      {{"2027-01-05"}, 0},                // a day still to come counts for nothing
  };
  for (const auto& c : cases) EXPECT_EQ(tv::daily_streak(table(c.days), today), c.streak) << c.days.size();
}

}  // namespace
