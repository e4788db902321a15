#include "app/options_model.h"

#include <gtest/gtest.h>

#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_registry.h"

namespace corvane::app {
namespace {

using core::RootKey;

constexpr const char* kProgram = "C:\\Program Files\\Corvane\\Corvane.exe";

class OptionsModelTest : public testing::Test {
 protected:
  void SetRun(std::string_view data) {
    reg.OpenWrite(RootKey::LocalMachine, kRunKey, true)->WriteString("Corvane.exe", data);
  }
  std::optional<std::string> Run() {
    auto key = reg.OpenRead(RootKey::LocalMachine, kRunKey);
    if (!key || !key->ValueExists("Corvane.exe")) return std::nullopt;
    return key->ReadString("Corvane.exe");
  }
  std::optional<std::string> Setting(std::string_view name) {
    auto key = reg.OpenRead(RootKey::LocalMachine, kSettingsKey);
    if (!key || !key->ValueExists(name)) return std::nullopt;
    return key->ReadString(name);
  }

  platform::sim::SimRegistry reg;
  AppSettings settings;
};

TEST_F(OptionsModelTest, RunEntryCountsOnlyWithTheExactPath) {
  struct Case {
    const char* data;
    bool checked;
  };
  const Case cases[] = {
      {kProgram, true},
      {"C:\\PROGRAM FILES\\Corvane\\Corvane.exe", false},  // other letter case
      {"\"C:\\Program Files\\Corvane\\Corvane.exe\"", false},
      {"", false},
  };
  EXPECT_FALSE(LoadOptions(reg, kProgram).run_at_startup);  // no key at all
  for (const Case& c : cases) {
    SetRun(c.data);
    EXPECT_EQ(LoadOptions(reg, kProgram).run_at_startup, c.checked) << c.data;
  }
  // A Run value of another type is not the program's entry either.
  reg.OpenWrite(RootKey::LocalMachine, kRunKey, true)->WriteDword("Corvane.exe", 1);
  EXPECT_FALSE(LoadOptions(reg, kProgram).run_at_startup);
}

TEST_F(OptionsModelTest, FlagsAreSetOnlyByAOne) {
  EXPECT_FALSE(LoadOptions(reg, kProgram).skip_auto_backup);
  EXPECT_FALSE(reg.KeyExists(RootKey::LocalMachine, kSettingsKey));  // reading creates nothing
  auto key = reg.OpenWrite(RootKey::LocalMachine, kSettingsKey, true);
  key->WriteString("NotAutoBackup", "1");
  key->WriteString("CheckUpdate", "yes");
  OptionsState s = LoadOptions(reg, kProgram);
  EXPECT_TRUE(s.skip_auto_backup);
  EXPECT_FALSE(s.check_update);
}

TEST_F(OptionsModelTest, SaveWritesOrRemovesTheRunValueAndBothFlags) {
  SaveOptions(reg, kProgram, OptionsState{true, true, false}, settings);
  EXPECT_EQ(Run(), kProgram);
  EXPECT_EQ(Setting("NotAutoBackup"), "1");
  EXPECT_EQ(Setting("CheckUpdate"), "0");
  EXPECT_TRUE(settings.skip_auto_backup);
  EXPECT_FALSE(settings.check_update);

  SaveOptions(reg, kProgram, OptionsState{false, false, true}, settings);
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(Setting("NotAutoBackup"), "0");
  EXPECT_EQ(Setting("CheckUpdate"), "1");
  EXPECT_FALSE(settings.skip_auto_backup);
  EXPECT_TRUE(settings.check_update);
}

TEST_F(OptionsModelTest, LoadThenSaveWithoutChangesKeepsAMismatchedRunValueOut) {
  // A Run value in other letter case shows unchecked; OK then removes it,
  // Cancel (no save) leaves it.
  SetRun("c:\\program files\\corvane\\corvane.exe");
  OptionsState shown = LoadOptions(reg, kProgram);
  EXPECT_EQ(Run(), "c:\\program files\\corvane\\corvane.exe");
  SaveOptions(reg, kProgram, shown, settings);
  EXPECT_EQ(Run(), std::nullopt);
}

TEST(OptionsVersionLineTest, FromTheProgramFileOrUnknowable) {
  platform::sim::ScratchDir dir;
  platform::sim::SimFileSystem fs;
  fs.MountDrive('C', dir.path());
  EXPECT_EQ(VersionLine(fs, kProgram), "Unknowable Version");
  ASSERT_TRUE(fs.PlantFile(kProgram, "MZ").ok());
  ASSERT_TRUE(fs.SetWriteTime(kProgram, core::DateTime{2024, 3, 4, 14, 3, 9}).ok());
  EXPECT_EQ(VersionLine(fs, kProgram), "Version: 5.0, Monday,  March 4, 2024,  at 2:3:9 PM");
}

}  // namespace
}  // namespace corvane::app
