/*
 * Pins the exact display texts of relative ages, long and short dates, and byte sizes, including
 * singular forms, hour conversion and unit boundaries.
 */
#include <gtest/gtest.h>

#include "app/shared_functions.h"

namespace corvane::app {
namespace {

using core::DateTime;

// The date is shifted on its serial day count, so 1.0 / 86400 is one second and 1.0 / 1440 is one
// minute.
DateTime Minus(const DateTime& t, double days) {
  return DateTime::FromSerial(t.ToSerial() - days);
}

TEST(TimeAgoText, FirstNonZeroUnitWithSingularBelowTwo) {
  const DateTime now{2026, 5, 20, 14, 30, 0};
  struct Case {
    double days_ago;
    const char* text;
  } cases[] = {
      {0, "0 Second Ago"},
      {1.0 / 86400, "1 Second Ago"},
      {59.0 / 86400, "59 Seconds Ago"},
      {2.0 / 1440, "2 Minutes Ago"},
      {90.0 / 1440, "1 Hour Ago"},
      {23.99 / 24, "23 Hours Ago"},
      {1, "1 Day Ago"},
      {6.5, "6 Days Ago"},
      {7, "1 Week Ago"},
      {30, "4 Weeks Ago"},
      {31, "1 Month Ago"},  // 30.4375 days make a month
      {45, "1 Month Ago"},
      {61, "2 Months Ago"},
      {400, "13 Months Ago"},
  };
  // Each case reads: 90 minutes gives "1 Hour"; 30 days gives 30 / 7, or 4 weeks; 400 days /
  // 30.4375 is about 13.1, or 13 months.
  for (const auto& c : cases)
    EXPECT_EQ(TimeAgoText(Minus(now, c.days_ago), now), c.text) << c.days_ago;
}

TEST(TimeAgoText, WholeSecondsSurviveSerialRounding) {
  // Serial differences of whole seconds are inexact doubles; they must not
  // lose a second to truncation.
  const DateTime now{2026, 5, 20, 0, 0, 0};
  // For each s, "then" is s seconds before midnight, so the expected text is exactly s.
  for (int s = 2; s < 60; ++s) {
    DateTime then{2026, 5, 19, 23, 59, 60 - s};
    EXPECT_EQ(TimeAgoText(then, now), std::to_string(s) + " Seconds Ago");
  }
}

TEST(LongDateText, HoursAndNames) {
  struct Case {
    DateTime t;
    const char* text;
  } cases[] = {
      {{2026, 5, 20, 12, 5, 9}, "Wednesday,  May 20, 2026,  at 12:5:9 PM"},
      {{2026, 5, 20, 0, 30, 0}, "Wednesday,  May 20, 2026,  at 0:30:0 AM"},
      {{2026, 5, 20, 13, 0, 0}, "Wednesday,  May 20, 2026,  at 1:0:0 PM"},
      {{2026, 5, 20, 11, 59, 59}, "Wednesday,  May 20, 2026,  at 11:59:59 AM"},
      {{2026, 5, 20, 23, 1, 2}, "Wednesday,  May 20, 2026,  at 11:1:2 PM"},
      {{2025, 8, 3, 9, 0, 0}, "Sunday,  August 3, 2025,  at 9:0:0 AM"},
      {{2026, 1, 3, 9, 0, 0}, "Saturday,  January 3, 2026,  at 9:0:0 AM"},
  };
  // Hours and minutes are not padded. Hour 0 stays "0 ... AM" and 13 becomes "1 ... PM".
  for (const auto& c : cases) EXPECT_EQ(LongDateText(c.t), c.text);
}

TEST(ShortDateTimeText, NarrowColumnForms) {
  EXPECT_EQ(ShortDateTimeText({2026, 9, 30, 12, 5, 9}), "Wed, Sep 30, 2026, 12:05:09 PM");
  // In this form midnight reads as 12 with padded fields, and month 0 gives "".
  EXPECT_EQ(ShortDateTimeText({2026, 5, 20, 0, 30, 0}), "Wed, May 20, 2026, 12:30:00 AM");
  EXPECT_EQ(ShortDateTimeText({2025, 8, 3, 23, 1, 2}), "Sun, Aug 3, 2025, 11:01:02 PM");
  EXPECT_EQ(ShortDayText({2026, 1, 3, 9, 0, 0}), "Jan 3, 2026");
  EXPECT_EQ(ShortDayText({2026, 0, 3, 9, 0, 0}), "");
}

TEST(FormatSize, UnitsAndTrimming) {
  struct Case {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 Byte"},
      {1023, "1023 Byte"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {1048575, "1024.0 KB"},
      {1048576, "1.0 MB"},
      {5 * 1048576 + 104858, "5.1 MB"},
      {1073741824, "1.0 GB"},
      {3ULL * 1073741824 / 2, "1.5 GB"},
      {5000ULL * 1073741824, "5000.0 GB"},
  };
  // 1048575 is one byte short of a megabyte, so it stays "1024.0 KB". 104858 / 1048576 is about
  // 0.1, so that case gives "5.1 MB".
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace corvane::app
