#include "platform/ini_files.h"
#include "regclean/scan_result.h"

#include <gtest/gtest.h>

#include "regclean/sections.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

// A result file with the given found and repaired counts per section (1-based index).
formats::IniFile Result(const std::map<int, int>& found, const std::map<int, int>& cleaned) {
  formats::IniFile ini;
  for (const auto& s : Sections()) {
    ini.WriteInteger("Scan", s.caption, found.count(s.number) ? found.at(s.number) : 0);
    ini.WriteInteger("Clean", s.caption, cleaned.count(s.number) ? cleaned.at(s.number) : 0);
  }
  return ini;
}

TEST(Health, Figures) {
  EXPECT_EQ(HealthRating(formats::IniFile{}), 0);
  EXPECT_EQ(HealthRating(Result({}, {})), 100);
  EXPECT_EQ(HealthRating(Result({{11, 4}}, {})), 95);          // only Sounds has faults
  EXPECT_EQ(HealthRating(Result({{11, 4}}, {{11, 4}})), 100);  // all repaired
  EXPECT_EQ(HealthRating(Result({{2, 5}}, {{2, 3}})), 90);     // 3 of 5 repaired
  EXPECT_EQ(HealthRating(Result({{3, 1}, {5, 1}}, {})), 95);
  double total = 0;
  for (int i = 0; i < kSectionCount; ++i) total += SectionWeight(i);
  EXPECT_EQ(total, 100);
  EXPECT_EQ(SectionWeight(17), 0);
}

TEST(Health, OnlyTheFirstSeventeenKeysCountInFileOrder) {
  formats::IniFile ini;
  // Weights go by position, not caption: the first key weighs 10 whatever it is called.
  ini.WriteInteger("Scan", "Sounds Section", 1);
  for (int i = 1; i < 20; ++i) ini.WriteInteger("Scan", "extra" + std::to_string(i), 0);
  EXPECT_EQ(HealthRating(ini), 90);
}

TEST(Health, Display) {
  const struct {
    double health;
    int stars;
    bool unknown;
    const char* label;
  } cases[] = {
      {0, 0, true, ""},         {2.5, 1, false, "2.5"},   {25, 1, false, "25"},
      {27.5, 2, false, "27.5"}, {50, 2, false, "50"},     {52.5, 3, false, "52.5"},
      {75, 3, false, "75"},     {77.5, 4, false, "77.5"}, {90, 4, false, "90"},
      {92.5, 5, false, "92.5"}, {97.5, 5, false, "97.5"}, {100, 5, false, "100"},
  };
  for (const auto& c : cases) {
    const auto d = HealthDisplayFor(c.health);
    EXPECT_EQ(d.stars, c.stars) << c.health;
    EXPECT_EQ(d.unknown_visible, c.unknown) << c.health;
    EXPECT_EQ(d.label, c.label) << c.health;
  }
}

TEST(ScanResultFile, RecentlyCleanedCountsWholeHours) {
  const core::DateTime now{2024, 3, 10, 12, 0, 0};
  auto ago = [&](int h, int m) {
    formats::IniFile ini;
    ini.WriteDateTime("Last Clean", "Last Time",
                      core::DateTime::FromSerial(now.ToSerial() - (h * 60 + m) / 1440.0));
    return IsRecentlyCleaned(ini, now);
  };
  EXPECT_FALSE(IsRecentlyCleaned(formats::IniFile{}, now));
  EXPECT_TRUE(ago(0, 0));
  EXPECT_TRUE(ago(4, 59));
  EXPECT_FALSE(ago(5, 0));
  EXPECT_FALSE(ago(30, 0));
}

TEST(ScanResultFile, WrittenAfterScanAndRepair) {
  test::TestMachine tm;
  auto& fs = tm.machine().files;
  const std::string file = "C:\\Program Files\\Corvane\\ScanResult";
  SectionContents contents;
  for (int i = 0; i < 3; ++i) contents.Section(2).Add();
  contents.Section(11).Add();
  const core::DateTime start{2024, 3, 10, 9, 5, 7};
  ASSERT_TRUE(WriteScanOutcome(fs, file, contents, start).ok());
  auto ini = platform::LoadIniFile(fs, file);
  EXPECT_EQ(ini.Keys("Scan").size(), 17u);
  EXPECT_EQ(ini.Keys("Scan").front(), "ActiveX, OLE/COM Entries");
  EXPECT_EQ(ini.ReadInteger("Scan", "Application Paths"), 3);
  EXPECT_EQ(ini.ReadInteger("Clean", "Application Paths", -1), 0);
  EXPECT_EQ(ini.ReadString("Scan Time", "Last Scan"), "2024-03-10 09:05:07");
  EXPECT_EQ(HealthRating(ini), 85);

  std::array<int, kSectionCount> repaired{};
  repaired[1] = 3;
  repaired[10] = 1;
  const core::DateTime end{2024, 3, 10, 9, 6, 0};
  ASSERT_TRUE(WriteRepairOutcome(fs, file, contents, repaired, end).ok());
  ini = platform::LoadIniFile(fs, file);
  EXPECT_EQ(ini.ReadInteger("Clean", "Application Paths"), 3);
  EXPECT_EQ(ini.ReadString("Last Clean", "Last Time"), "2024-03-10 09:06:00");
  EXPECT_EQ(ini.ReadString("Scan Time", "Last Scan"), "2024-03-10 09:05:07");  // kept
  EXPECT_EQ(HealthRating(ini), 100);
  EXPECT_TRUE(IsRecentlyCleaned(ini, end));
}

}  // namespace
}  // namespace corvane::regclean
