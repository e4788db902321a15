#include "regclean/home_summary.h"

#include <gtest/gtest.h>

#include "regclean/sections.h"

namespace corvane::regclean {
namespace {

const core::DateTime kNow{2024, 3, 4, 14, 0, 0};

formats::IniFile ResultFile(std::initializer_list<std::tuple<int, int, int>> found_cleaned) {
  formats::IniFile f;
  for (const auto& s : regclean::Sections()) {
    f.WriteInteger("Scan", s.caption, 0);
    f.WriteInteger("Clean", s.caption, 0);
  }
  for (auto [number, found, cleaned] : found_cleaned) {
    f.WriteInteger("Scan", regclean::SectionByNumber(number).caption, found);
    f.WriteInteger("Clean", regclean::SectionByNumber(number).caption, cleaned);
  }
  f.WriteDateTime("Scan Time", "Last Scan", core::DateTime{2024, 3, 4, 12, 30, 0});
  return f;
}

TEST(HomeModelTest, NoScanResultMeansNoFaultsAndNoRating) {
  HomeFigures f = ComputeHomeFigures(formats::IniFile(), kNow);
  EXPECT_EQ(f.total_open, 0);
  for (const auto& open : f.open) EXPECT_FALSE(open.has_value());
  EXPECT_EQ(f.last_scan, kNow);
  EXPECT_EQ(f.last_days, "0 Second Ago");
  EXPECT_EQ(f.last_scanned, "Monday,  March 4, 2024,  at 2:0:0 PM");
  EXPECT_EQ(f.health, 0);
  EXPECT_EQ(f.stars, 0);
  EXPECT_TRUE(f.unknown_visible);
  EXPECT_EQ(f.health_label, "");
}

TEST(HomeModelTest, OpenFaultsAreFoundMinusCleanedAndRateTheHealth) {
  // Sounds (11) still has 3 open; Application Paths (2) was fully repaired;
  // ActiveX (1) had 3 of 5 repaired.
  HomeFigures f = ComputeHomeFigures(ResultFile({{11, 3, 0}, {2, 4, 4}, {1, 5, 3}}), kNow);
  EXPECT_EQ(f.open[10], 3);
  EXPECT_EQ(f.open[1], 0);
  EXPECT_EQ(f.open[0], 2);
  EXPECT_EQ(f.open[16], 0);
  EXPECT_EQ(f.total_open, 5);
  EXPECT_EQ(f.last_days, "1 Hour Ago");
  EXPECT_DOUBLE_EQ(f.health, 85);  // 100 - Sounds 5 - ActiveX 10
  EXPECT_EQ(f.stars, 4);
  EXPECT_FALSE(f.unknown_visible);
  EXPECT_EQ(f.health_label, "85");
}

TEST(HomeModelTest, EverythingRepairedLightsAllStars) {
  HomeFigures f = ComputeHomeFigures(ResultFile({{4, 7, 7}, {15, 2, 2}}), kNow);
  EXPECT_EQ(f.total_open, 0);
  EXPECT_DOUBLE_EQ(f.health, 100);
  EXPECT_EQ(f.stars, 5);
  EXPECT_EQ(f.health_label, "100");
}

}  // namespace
}  // namespace corvane::regclean
