#include <gtest/gtest.h>

#include "app/app_config.h"
#include "app/shared_functions.h"

namespace corvane::app {
namespace {

TEST(RootNames, ExactLongNamesOnly) {
  for (RootKey root : core::kAllRootKeys) EXPECT_EQ(NameToRootKey(core::RootKeyName(root)), root);
  for (const char* bad : {"hkey_users", "HKLM", "HKEY_USERS\\", " HKEY_USERS", ""})
    EXPECT_EQ(NameToRootKey(bad), std::nullopt) << bad;
}

TEST(IsIgnored, CategoryAndKeyIgnoreCaseValueNameExact) {
  const std::vector<IgnoreEntry> list = {
      {"Application Paths", "HKEY_LOCAL_MACHINE\\SOFTWARE\\App", "Path"},
      {"Fonts", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts", "default"},
  };
  struct Case {
    const char* category;
    const char* key;
    const char* value;
    bool ignored;
  } cases[] = {
      {"Application Paths", "HKEY_LOCAL_MACHINE\\SOFTWARE\\App", "Path", true},
      {"application paths", "hkey_local_machine\\software\\app", "Path", true},
      {"Application Paths", "HKEY_LOCAL_MACHINE\\SOFTWARE\\App", "path", false},
      {"Fonts", "HKEY_LOCAL_MACHINE\\SOFTWARE\\App", "Path", false},
      {"Application Paths", "HKEY_LOCAL_MACHINE\\SOFTWARE\\App2", "Path", false},
      {"Fonts", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts", "default", true},
      {"Fonts", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsIgnored(list, c.category, c.key, c.value), c.ignored)
        << c.category << " | " << c.key << " | " << c.value;
  EXPECT_FALSE(IsIgnored({}, "Fonts", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts", "default"));
}

TEST(IsOnFixedDrive, AnyMentionOfANonFixedDriveFails) {
  const std::vector<std::string> drives = {"E:", "Z:"};
  EXPECT_TRUE(IsOnFixedDrive(drives, "C:\\Program Files\\App\\app.exe"));
  EXPECT_FALSE(IsOnFixedDrive(drives, "E:\\setup.exe"));
  EXPECT_FALSE(IsOnFixedDrive(drives, "e:\\setup.exe"));
  EXPECT_FALSE(IsOnFixedDrive(drives, "C:\\app.exe /source=E:\\disc"));
  EXPECT_TRUE(IsOnFixedDrive({}, "E:\\setup.exe"));
}

TEST(IsExcluded, CaseInsensitiveFragmentsAndEmptyLinesMatchNothing) {
  const std::vector<std::string> list = {"Symantec", ""};
  EXPECT_TRUE(IsExcluded(list, "HKEY_LOCAL_MACHINE\\SOFTWARE\\SYMANTEC\\Norton"));
  EXPECT_FALSE(IsExcluded(list, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft"));
  EXPECT_FALSE(IsExcluded({}, "anything"));
}

TEST(TextHelpers, AsciiCaseRules) {
  EXPECT_EQ(UpperCase("c:\\Windows\\é"), "C:\\WINDOWS\\é");
  EXPECT_EQ(LowerCase("HKEY_Users"), "hkey_users");
  EXPECT_TRUE(SameText("Shell Folders", "SHELL folders"));
  EXPECT_FALSE(SameText("Shell", "Shell "));
  EXPECT_TRUE(ContainsText("C:\\Program Files", "program"));
  EXPECT_FALSE(ContainsText("C:\\Program Files", ""));
  EXPECT_FALSE(ContainsText("ab", "abc"));
  EXPECT_EQ(Trim(" \t job name \r\n"), "job name");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(ReplaceAll("%a%%a%", "%a%", "x"), "xx");
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(AppConfig, AddressesDeriveFromOneBase) {
  AppConfig config;
  EXPECT_EQ(config.HomePageUrl(), "https://www.corvane.com/");
  EXPECT_EQ(config.HelpUrl(), "https://www.corvane.com/help");
  config.vendor_base_url = "https://mirror.example.org/corvane/";
  EXPECT_EQ(config.HelpUrl(), "https://mirror.example.org/corvane/help");
  EXPECT_EQ(config.Url("update/Update.ini"),
            "https://mirror.example.org/corvane/update/Update.ini");
}

}  // namespace
}  // namespace corvane::app
