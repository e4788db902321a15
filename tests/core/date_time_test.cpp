#include "core/date_time.h"

#include <gtest/gtest.h>

namespace corvane::core {
namespace {

TEST(DateTime, SerialRoundTripAndKnownDays) {
  EXPECT_DOUBLE_EQ((DateTime{1899, 12, 30}).ToSerial(), 0.0);
  EXPECT_DOUBLE_EQ((DateTime{2000, 1, 1}).ToSerial(), 36526.0);
  DateTime t{2026, 12, 12, 21, 19, 35, 250};
  EXPECT_EQ(DateTime::FromSerial(t.ToSerial()), t);
  EXPECT_EQ((DateTime{2026, 12, 12}).DayOfWeek(), 6);  // Saturday
  EXPECT_EQ((DateTime{2024, 2, 29}).DayOfWeek(), 4);   // Thursday
}

TEST(DateTime, IsoTextIsReadTolerantly) {
  DateTime t{2026, 3, 4, 5, 6, 7};
  EXPECT_EQ(t.ToIsoText(), "2026-03-04 05:06:07");
  EXPECT_EQ(t.ToFileStamp(), "20260304_050607");
  DateTime back;
  ASSERT_TRUE(DateTime::FromIsoText("2026-03-04T05:06:07", back));
  EXPECT_EQ(back, t);
  ASSERT_TRUE(DateTime::FromIsoText("2026-03-04", back));
  EXPECT_EQ(back, (DateTime{2026, 3, 4}));
  for (const char* bad : {"", "garbage", "2026-13-01 00:00:00", "2026-02-30", "04/03/2026"})
    EXPECT_FALSE(DateTime::FromIsoText(bad, back)) << bad;
}

}  // namespace
}  // namespace corvane::core
