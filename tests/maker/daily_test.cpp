// The day's code: from the date alone, one per day, medium on weekdays and hard at the
// weekend, and the same for a date however it is asked for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "maker/daily.h"

namespace maker {
namespace {

// A date needs four, two and two digits joined by dashes, a year from 0001 to 9999 and a day its
// month has. 2000 divides by 400 and keeps its 29 February, 1900 does not.
TEST(Daily, DatesAreReadStrictly) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c : {Case{"2027-01-04", true}, Case{"2024-02-29", true}, Case{"2000-02-29", true},
                        Case{"0001-01-01", true}, Case{"9999-12-31", true}, Case{"2027-02-29", false},
                        Case{"1900-02-29", false}, Case{"2027-04-31", false}, Case{"2027-13-01", false},
                        Case{"2027-00-10", false}, Case{"2027-01-00", false}, Case{"0000-06-01", false},
                        Case{"2027-1-4", false}, Case{"27-01-04", false}, Case{"2027/01/04", false},
                        Case{"2027-01-04 ", false}, Case{"+027-01-04", false}, Case{"", false}}) {
    SCOPED_TRACE(c.text);
    const auto d = read_date(c.text);
    EXPECT_EQ(d.has_value(), c.ok);
    // A refused text falls back to a default Date, which daily_code must refuse as well.
    EXPECT_EQ(daily_code(d.value_or(Date{})).has_value(), c.ok);
  }
  const Date d = *read_date("2027-01-04");
  EXPECT_EQ(d.year, 2027);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 4);
  EXPECT_FALSE(daily_code(2027, 2, 29).has_value());
}

TEST(Daily, DaysAreCountedFromTheEpoch) {
  struct Case {
    Date date;
    long long days;
  };
  // For 2027-01-04, 57 years of 365 days make 20,805, the leap days of 1972 to 2024 add 14 and
  // three days of January bring 20,822. Dates before 1970 count below zero.
  for (const Case& c : {Case{{1970, 1, 1}, 0}, Case{{2000, 1, 1}, 10'957}, Case{{2027, 1, 4}, 20'822},
                        Case{{1, 1, 1}, -719'162}, Case{{9999, 12, 31}, 2'932'896}, Case{{2024, 3, 1}, 19'783}}) {
    EXPECT_EQ(days_from_epoch(c.date), c.days) << c.date.year << '-' << c.date.month << '-' << c.date.day;
  }
}

// The day's codes as first handed out, and one week's difficulties: 2027-01-04 is a Monday.
TEST(Daily, CodesStayAsFirstHandedOut) {
  EXPECT_EQ(code_text(*daily_code(2027, 1, 4)), "AEAA-KF2N");
  EXPECT_EQ(code_text(*daily_code(2027, 1, 9)), "AWCB-5WH5");
  const Difficulty week[7] = {Difficulty::Medium, Difficulty::Medium, Difficulty::Medium, Difficulty::Medium,
                              Difficulty::Medium, Difficulty::Hard,   Difficulty::Hard};
  // i = 5 and 6 are Saturday the 9th and Sunday the 10th.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(daily_code(2027, 1, 4 + i)->difficulty, week[i]) << 4 + i;
  EXPECT_EQ(daily_code(*read_date("2027-01-09")), daily_code(2027, 1, 9));
}

TEST(Daily, NoTwoDaysShareACode) {
  std::set<std::string> seen;
  Date d{2026, 1, 1};
  // 2026 to 2035 holds 3,652 days, so the last date checked is 2036-01-01 and d ends one day
  // later.
  for (int i = 0; i < 3653; ++i) {
    const auto code = daily_code(d);
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(seen.insert(code_text(*code)).second) << d.year << '-' << d.month << '-' << d.day;
    // The next day.
    if (!daily_code(Date{d.year, d.month, d.day + 1})) {
      // daily_code serves as the calendar here: it refuses 32 January, so the date rolls on to 1
      // February.
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    } else {
      ++d.day;
    }
  }
  // Two impossible days accepted on the way would leave d at 2035-12-31.
  EXPECT_EQ(d.year, 2036);
}

}  // namespace
}  // namespace maker
