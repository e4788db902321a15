#include <map>

#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

constexpr int kStartup = 13;
constexpr char kMenuOrder[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder";
constexpr char kExplorer[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const std::string kCommon = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\";
const std::string kOwn = "C:\\Documents and Settings\\me\\Start Menu\\Programs\\";

class StartupPrograms : public test::SectionFixture {
 protected:
  void SetUp() override {
    tm.Key(RootKey::CurrentUser, std::string(kExplorer) + "User Shell Folders")
        .ExpandString("Programs", "%USERPROFILE%\\Start Menu\\Programs");
    tm.Key(RootKey::CurrentUser, std::string(kExplorer) + "Shell Folders")
        .String("Programs", "C:\\Documents and Settings\\me\\Start Menu\\Programs");
    ASSERT_TRUE(tm.files().CreateDirectory(kCommon + "Accessories").ok());
    ASSERT_TRUE(tm.files().CreateDirectory(kOwn + "Mine").ok());
  }
  void Order(const std::string& path) {
    tm.Key(RootKey::CurrentUser, std::string(kMenuOrder) + "\\" + path).Binary("Order", {1});
  }
  // KeyPath -> KeyName of the records.
  std::map<std::string, std::string> Scan() {
    std::map<std::string, std::string> found;
    for (const ProblemRecord& rec : Problems(kStartup)) found[rec.KeyPath] = rec.KeyName;
    return found;
  }
};

TEST_F(StartupPrograms, ReportsOrderEntriesOfFoldersFoundInNeitherProgramsFolder) {
  Order("Favorites\\Links");
  for (const char* name : {"Accessories", "Mine", "Gone", "Old Games"})
    Order(std::string("Start Menu2\\Programs\\") + name);
  const std::string base =
      "HKEY_CURRENT_USER\\" + std::string(kMenuOrder) + "\\Start Menu2\\Programs\\";
  const std::map<std::string, std::string> expected = {{base + "Gone", "Gone"},
                                                       {base + "Old Games", "Old Games"}};
  EXPECT_EQ(Scan(), expected);
}

TEST_F(StartupPrograms, WithoutAStartMenuKeyTheOrderKeyItselfIsExamined) {
  Order("Favorites\\Links");
  Order("Accessories");
  const std::string base = "HKEY_CURRENT_USER\\" + std::string(kMenuOrder) + "\\";
  EXPECT_EQ(Scan(), (std::map<std::string, std::string>{{base + "Favorites", "Favorites"}}));
}

TEST_F(StartupPrograms, NothingWhenAProgramsFolderFailsTheScreen) {
  Order("Start Menu2\\Programs\\Gone");
  tm.Key(RootKey::CurrentUser, std::string(kExplorer) + "Shell Folders")
      .String("Programs", "E:\\Profile\\Programs");  // a removable drive
  EXPECT_TRUE(Scan().empty());
}

TEST_F(StartupPrograms, IgnoreAndRepair) {
  Order("Start Menu2\\Programs\\Gone");
  Order("Start Menu2\\Programs\\Kept");
  tm.Key(RootKey::CurrentUser, std::string(kMenuOrder) + "\\Start Menu2\\Programs\\Gone\\Sub");
  const std::string base =
      "HKEY_CURRENT_USER\\" + std::string(kMenuOrder) + "\\Start Menu2\\Programs\\";
  IgnoreLines("Startup Programs|" + base + "Kept|Kept\r\n");
  ASSERT_EQ(Scan().size(), 1u);
  EXPECT_EQ(Repair(), std::vector<std::string>{base + "Gone => Repaired Successfully"});
  const std::string programs = std::string(kMenuOrder) + "\\Start Menu2\\Programs\\";
  EXPECT_FALSE(tm.registry().KeyExists(RootKey::CurrentUser, programs + "Gone"));
  EXPECT_TRUE(tm.registry().KeyExists(RootKey::CurrentUser, programs + "Kept"));
}

}  // namespace
}  // namespace corvane::regclean
