#include <gtest/gtest.h>

#include "app/shared_functions.h"
#include "platform/sim/key_planter.h"
#include "platform/sim/sim_registry.h"

namespace corvane::app {
namespace {

using platform::sim::KeyPlanter;
using platform::sim::SimRegistry;

class RegistryShortcuts : public ::testing::Test {
 protected:
  RegistryShortcuts() {
    KeyPlanter(reg, RootKey::CurrentUser, "Software\\Acme")
        .String("", "default text")
        .String("Path", "C:\\Acme")
        .String("Default", "a value really named Default")
        .Dword("Runs", 3)
        .Subkey("Plugins")
        .String("One", "1");
  }
  SimRegistry reg;
};

TEST_F(RegistryShortcuts, ReadRegistryStringGivesEmptyTextForAnythingButAString) {
  const std::string key = "HKEY_CURRENT_USER\\Software\\Acme";
  EXPECT_EQ(ReadRegistryString(reg, key, "Path"), "C:\\Acme");
  EXPECT_EQ(ReadRegistryString(reg, key, ""), "default text");
  EXPECT_EQ(ReadRegistryString(reg, key, "Runs"), "");
  EXPECT_EQ(ReadRegistryString(reg, key, "Missing"), "");
  EXPECT_EQ(ReadRegistryString(reg, "HKEY_CURRENT_USER\\Software\\Gone", "Path"), "");
  EXPECT_FALSE(reg.KeyExists(RootKey::CurrentUser, "Software\\Gone"));
}

TEST_F(RegistryShortcuts, ProgramFilesFolders) {
  EXPECT_EQ(GetProgramFilesDir(reg, 0), "");
  KeyPlanter(reg, RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion")
      .String("ProgramFilesDir", "D:\\Apps")
      .String("CommonFilesDir", "D:\\Apps\\Common Files");
  EXPECT_EQ(GetProgramFilesDir(reg, 0), "D:\\Apps");
  EXPECT_EQ(GetProgramFilesDir(reg, 1), "D:\\Apps\\Common Files");
  EXPECT_EQ(GetProgramFilesDir(reg, 2), "");
}

TEST(GetStartupFolders, MachineFolderFirstAndMissingKeysAddNothing) {
  const char* kShellFolders =
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  SimRegistry reg;
  EXPECT_TRUE(GetStartupFolders(reg).empty());

  KeyPlanter(reg, RootKey::CurrentUser, kShellFolders)
      .String("Startup", "C:\\Users\\User\\Start Menu\\Programs\\Startup");
  auto folders = GetStartupFolders(reg);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].root, RootKey::CurrentUser);
  EXPECT_EQ(folders[0].value_name, "Startup");

  KeyPlanter(reg, RootKey::LocalMachine, kShellFolders)
      .String("Common Startup", "C:\\ProgramData\\Start Menu\\Programs\\Startup");
  folders = GetStartupFolders(reg);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].root, RootKey::LocalMachine);
  EXPECT_EQ(folders[0].key_path, kShellFolders);
  EXPECT_EQ(folders[0].value_name, "Common Startup");
  EXPECT_EQ(folders[0].folder, "C:\\ProgramData\\Start Menu\\Programs\\Startup");
  EXPECT_EQ(folders[1].root, RootKey::CurrentUser);
  EXPECT_EQ(folders[1].folder, "C:\\Users\\User\\Start Menu\\Programs\\Startup");
}

}  // namespace
}  // namespace corvane::app
