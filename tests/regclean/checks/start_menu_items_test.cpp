#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

constexpr int kStartMenu = 12;
constexpr char kPrograms[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu2\\Programs";
const std::string kBase = std::string("HKEY_CURRENT_USER\\") + kPrograms;

class StartMenuItems : public test::SectionFixture {
 protected:
  void SetUp() override {
    tm.Key(RootKey::CurrentUser, std::string(kPrograms) + "\\Accessories")
        .Binary("Order", {8, 0, 0, 0})
        .String("", "")
        .Dword("Count", 2);
    tm.Key(RootKey::CurrentUser, std::string(kPrograms) + "\\Games");
  }
  static std::string Row(const ProblemRecord& rec) {
    return rec.KeyPath + "|" + rec.KeyName + "|" + rec.ValueName + "|" + rec.ValueData;
  }
};

TEST_F(StartMenuItems, EverySubkeyAndEveryValueIsReported) {
  std::vector<std::string> rows;
  for (const ProblemRecord& rec : Problems(kStartMenu)) rows.push_back(Row(rec));
  const std::string acc = kBase + "\\Accessories";
  const std::string games = kBase + "\\Games";
  EXPECT_EQ(rows, (std::vector<std::string>{
                      acc + "|Accessories|default|key",
                      games + "|Games|default|key",
                      acc + "|Accessories|Order|",
                      acc + "|Accessories||",
                      acc + "|Accessories|Count|",
                  }));
  for (const ProblemRecord& rec : Problems(kStartMenu)) {
    EXPECT_EQ(rec.Title, "The Key: " + rec.KeyPath);
    EXPECT_EQ(rec.Description, "Value \"(Default)\" seems to not be used.");
  }
}

TEST_F(StartMenuItems, IgnoredSubkeyAndValueAreSkipped) {
  IgnoreLines("Start Menu Items|" + kBase + "\\GAMES|default\r\n" + "Start Menu Items|" + kBase +
              "\\Accessories|Count\r\n");
  std::vector<std::string> rows;
  for (const ProblemRecord& rec : Problems(kStartMenu)) rows.push_back(Row(rec));
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], kBase + "\\Accessories|Accessories|default|key");
}

TEST_F(StartMenuItems, RepairingOnlyValueRecordsChangesNothing) {
  ASSERT_EQ(Problems(kStartMenu).size(), 5u);
  auto& section = driver().contents().Section(kStartMenu);
  for (auto& item : section) item.Content.Selected = item.Content.ValueData == "key" ? 0 : 1;
  const auto before = tm.Snapshot();
  const auto rows = Repair();
  EXPECT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_NE(row.find("=> Repaired Successfully"), std::string::npos);
  EXPECT_EQ(tm.Snapshot(), before);
  EXPECT_EQ(RepairStartMenuItems(section.Items(2).Content).kind, ChangeKind::None);
}

TEST_F(StartMenuItems, RepairingASubkeyRecordDeletesItWithItsValues) {
  ASSERT_EQ(Problems(kStartMenu).size(), 5u);
  auto& section = driver().contents().Section(kStartMenu);
  for (auto& item : section)
    item.Content.Selected =
        item.Content.KeyName == "Accessories" && item.Content.ValueData == "key";
  EXPECT_EQ(Repair(), std::vector<std::string>{kBase + "\\Accessories => Repaired Successfully"});
  EXPECT_FALSE(
      tm.registry().KeyExists(RootKey::CurrentUser, std::string(kPrograms) + "\\Accessories"));
  EXPECT_TRUE(tm.registry().KeyExists(RootKey::CurrentUser, std::string(kPrograms) + "\\Games"));
  EXPECT_FALSE(backup.file.empty());
}

}  // namespace
}  // namespace corvane::regclean
