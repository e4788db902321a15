#include "app/settings.h"

#include <gtest/gtest.h>

#include "platform/sim/key_planter.h"
#include "platform/sim/sim_registry.h"

namespace corvane::app {
namespace {

using core::RootKey;
using platform::sim::KeyPlanter;
using platform::sim::SimRegistry;

std::string Stored(SimRegistry& reg, const char* name) {
  auto key = reg.OpenRead(RootKey::LocalMachine, "Software\\Corvane");
  if (!key || !key->ValueExists(name)) return "<missing>";
  return key->ReadString(name).value_or("<not a string>");
}

TEST(LoadSettings, FirstStartWritesEveryDefault) {
  SimRegistry reg;
  AppConfig config;
  config.vendor_base_url = "https://vendor.example";
  AppSettings info = LoadSettings(reg, config);

  EXPECT_EQ(Stored(reg, "HomePage"), "https://vendor.example/");
  EXPECT_EQ(Stored(reg, "HelpURL"), "https://vendor.example/help");
  EXPECT_EQ(Stored(reg, "NotAutoBackup"), "0");
  EXPECT_EQ(Stored(reg, "OneTime"), "0");
  EXPECT_EQ(Stored(reg, "CheckUpdate"), "0");
  EXPECT_EQ(Stored(reg, "Version"), "5.0");

  EXPECT_EQ(info.home_page, "https://vendor.example/");
  EXPECT_EQ(info.help_url, "https://vendor.example/help");
  EXPECT_FALSE(info.skip_auto_backup);
  EXPECT_TRUE(info.first_backup_due);  // the first repair's full backup is still due
  EXPECT_FALSE(info.check_update);
}

TEST(LoadSettings, StoredValuesWinAndVersionIsAlwaysRewritten) {
  SimRegistry reg;
  KeyPlanter(reg, RootKey::LocalMachine, "Software\\Corvane")
      .String("HomePage", "https://home.example/")
      .String("NotAutoBackup", "1")
      .String("OneTime", "1")
      .String("CheckUpdate", "1")
      .String("Version", "4.2");
  AppSettings info = LoadSettings(reg, AppConfig{});
  EXPECT_EQ(info.home_page, "https://home.example/");
  EXPECT_EQ(info.help_url, "https://www.corvane.com/help");
  EXPECT_TRUE(info.skip_auto_backup);
  EXPECT_FALSE(info.first_backup_due);
  EXPECT_TRUE(info.check_update);
  EXPECT_EQ(Stored(reg, "HomePage"), "https://home.example/");
  EXPECT_EQ(Stored(reg, "HelpURL"), "https://www.corvane.com/help");
  EXPECT_EQ(Stored(reg, "Version"), "5.0");
}

TEST(LoadSettings, FlagTexts) {
  struct Case {
    const char* text;
    bool first_backup_due;
    bool flag;  // NotAutoBackup and CheckUpdate
  } cases[] = {{"", true, false}, {"0", true, false}, {"1", false, true}, {"yes", false, false}};
  for (const auto& c : cases) {
    SimRegistry reg;
    KeyPlanter(reg, RootKey::LocalMachine, "Software\\Corvane")
        .String("NotAutoBackup", c.text)
        .String("OneTime", c.text)
        .String("CheckUpdate", c.text);
    AppSettings info = LoadSettings(reg, AppConfig{});
    EXPECT_EQ(info.first_backup_due, c.first_backup_due) << '"' << c.text << '"';
    EXPECT_EQ(info.skip_auto_backup, c.flag) << '"' << c.text << '"';
    EXPECT_EQ(info.check_update, c.flag) << '"' << c.text << '"';
    EXPECT_EQ(Stored(reg, "OneTime"), c.text);
  }
}

TEST(LoadSettings, AKeyThatWillNotOpenLeavesTheRecordEmpty) {
  SimRegistry reg;
  KeyPlanter(reg, RootKey::LocalMachine, "Software\\Corvane");
  reg.DenyOpen(RootKey::LocalMachine, "Software\\Corvane");
  AppSettings info = LoadSettings(reg, AppConfig{});
  EXPECT_EQ(info.home_page, "");
  EXPECT_EQ(info.help_url, "");
  EXPECT_FALSE(info.skip_auto_backup);
  EXPECT_FALSE(info.first_backup_due);
  EXPECT_FALSE(info.check_update);
}

}  // namespace
}  // namespace corvane::app
