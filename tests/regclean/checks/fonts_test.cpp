#include <gtest/gtest.h>

#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kFonts = 5;
constexpr char kKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const std::string kKeyPath = std::string("HKEY_LOCAL_MACHINE\\") + kKey;

using Fonts = test::SectionFixture;

TEST_F(Fonts, FontFilesAreLookedForInTheFontsFolder) {
  tm.PlantFile("C:\\Windows\\Fonts\\arial.ttf");
  tm.PlantFile("C:\\Program Files\\App\\app.ttf");
  tm.Key(RootKey::LocalMachine, kKey)
      .String("Arial (TrueType)", "arial.ttf")
      .String("Gone (TrueType)", "gone.ttf")
      .ExpandString("Expand (TrueType)", "expand.fon")
      .Value("Binary (TrueType)", RawValue::Binary({'x'}))
      .Dword("Number", 1)
      // Fonts installed elsewhere are registered with their full path.
      .String("App (TrueType)", "C:\\Program Files\\App\\app.ttf")
      .String("App Gone (TrueType)", "C:\\Program Files\\App\\gone.ttf")
      .String("CD (TrueType)", "D:\\Fonts\\cd.ttf");
  ScanSections({kFonts});

  std::map<std::string, std::string> found;
  for (const auto& [name, rec] : ByValueName(kFonts)) found[name] = rec.ValueData;
  EXPECT_EQ(found, (std::map<std::string, std::string>{
                       {"Gone (TrueType)", "gone.ttf"},
                       {"Expand (TrueType)", "expand.fon"},
                       {"App Gone (TrueType)", "C:\\Program Files\\App\\gone.ttf"}}));

  const ProblemRecord rec = ByValueName(kFonts)["Gone (TrueType)"];
  EXPECT_EQ(rec.KeyPath, kKeyPath);
  EXPECT_EQ(rec.KeyName, "Fonts");
  EXPECT_EQ(rec.Title, "The Key:" + kKeyPath);
  EXPECT_EQ(rec.Description, "Value \"$ttf \" has invalid file reference: gone.ttf");
}

TEST_F(Fonts, IgnoredFontIsSkippedAndRepairRemovesTheOthers) {
  tm.Key(RootKey::LocalMachine, kKey)
      .String("A", "a.ttf")
      .String("B", "b.ttf")
      .String("C", "c.ttf");
  IgnoreList({"Font Entries|" + kKeyPath + "|B"});
  ScanSections({kFonts});
  auto found = ByValueName(kFonts);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_FALSE(found.count("B"));

  EXPECT_EQ(RepairFonts(found["A"]).kind, ChangeKind::DeleteValue);
  Repair();
  EXPECT_EQ(Outcomes().size(), 2u);
  EXPECT_EQ(Outcomes()[0].Name, kKeyPath);
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, kKey, "A"));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, kKey, "B"));
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, kKey, "C"));
}

}  // namespace
}  // namespace corvane::regclean
